// Runs the frame benchmarks headless and, after the usual table, prints each frame's
// time over its floor's. Exits 1 when a benchmark found its scene was not the one meant.
//   quarvix_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/bench/bench_scene.h"

namespace {

// The console table, then each frame's CPU time per iteration over its floor's: of
// the single run, or with repetitions of the medians and of the fastest runs.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            const std::string kind =
                run.run_type == Run::RT_Iteration ? "single run" : run.aggregate_name;
            times[kind][run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* kind : {"median", "min"}) {
            if (times.count(kind) != 0) {
                printRatios(kind, times[kind]);
            }
        }
        if (times.count("median") == 0) {
            printRatios("single run", times["single run"]);
        }
    }

    bool failed = false;

  private:
    using Times = std::map<std::string, double>;

    static void printRatios(const std::string& kind, Times& t) {
        ratio("play frame", kind, t, "BM_PlayFrame", "BM_PlayFloor");
        ratio("title frame", kind, t, "BM_TitleFrame", "BM_TitleFloor");
    }

    static void ratio(const char* what, const std::string& kind, Times& t, const std::string& frame,
                      const std::string& floor) {
        if (t.count(frame) != 0 && t.count(floor) != 0 && t[floor] > 0) {
            std::printf("%s / its floor (%s, CPU time): %.3f\n", what, kind.c_str(),
                        t[frame] / t[floor]);
        }
    }

    std::map<std::string, Times> times;  // by kind of figure, then by benchmark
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
