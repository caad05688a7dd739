// Runs the frame benchmarks headless and, after the usual table, prints each frame's
// time over its floor's. Exits 1 when a benchmark found its scene was not the one meant.
//   quarvix_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/bench/bench_scene.h"

namespace {

// The console table, then each frame's time over its floor's: measured by turns in
// one loop (the *AgainstFloor counters), and from the two separate benchmarks' CPU
// times. With repetitions the medians are used, otherwise the single run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            const bool single = run.run_type == Run::RT_Iteration;
            if (!single && run.aggregate_name != "median") {
                continue;
            }
            Figures& f = single ? singleRun : median;
            const std::string name = run.run_name.function_name;
            f.cpu[name] = run.GetAdjustedCPUTime();
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) {
                f.ratio[name] = ratio->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Figures& f = median.cpu.empty() ? singleRun : median;
        const char* kind = median.cpu.empty() ? "one run" : "medians";
        print(f, kind, "play frame", "BM_PlayFrame");
        print(f, kind, "title frame", "BM_TitleFrame");
    }

    bool failed = false;

  private:
    struct Figures {
        std::map<std::string, double> cpu;    // CPU time per iteration, by benchmark
        std::map<std::string, double> ratio;  // the ratio counter, by benchmark
    };

    static void print(Figures& f, const char* kind, const char* what, const std::string& frame) {
        const std::string byTurns = frame + "AgainstFloor";
        const std::string floor = frame.substr(0, frame.size() - 5) + "Floor";
        if (f.ratio.count(byTurns) != 0) {
            std::printf("%s / its floor, by turns (%s): %.3f\n", what, kind, f.ratio[byTurns]);
        }
        if (f.cpu.count(frame) != 0 && f.cpu.count(floor) != 0 && f.cpu[floor] > 0) {
            std::printf("%s / its floor, separate runs (%s, CPU time): %.3f\n", what, kind,
                        f.cpu[frame] / f.cpu[floor]);
        }
    }

    Figures singleRun;
    Figures median;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !openBenchDisplay()) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    closeBenchDisplay();
    return reporter.failed ? 1 : 0;
}
