// The viewer's command line: each form it takes, and each it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/viewer_options.h"

namespace viewer_options {
namespace {

// Puts the program's name in front, as main() gets it, so an empty list still gives an argc of 1.
// Each call overwrites the words kept from the last one, so the strings in a returned
// ViewerOptions hold only until the next call.
ViewerOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "quarvix-runs");
    static std::vector<std::string> kept;  // the options point into the words
    kept = words;
    std::vector<char*> argv;
    for (std::string& w : kept) {
        // The pointers are taken from the kept strings and not from the parameter, whose
        // characters are gone once this function returns. The argv array is local too; only the
        // characters it points to outlive the call.
        argv.push_back(&w[0]);
    }
    return parseViewerOptions(static_cast<int>(argv.size()), argv.data());
}

struct LineCase {
    std::vector<std::string> words;
    ViewerAction action;
};

TEST(ViewerOptions, TakesEachFormAndRefusesTheRest) {
    // The refused lines include a missing run, one run too many, an option without its value
    // ("--flips" at the end), an unknown option, and a word after "--version".
    const LineCase cases[] = {
        {{"play", "run.qrun"}, ViewerAction::Play},
        {{"play", "--no-pace", "run.qrun", "--flips", "f.txt"}, ViewerAction::Play},
        {{"record"}, ViewerAction::Record},
        {{"record", "mine.qrun", "--site", "https://q.example/"}, ViewerAction::Record},
        {{"check", "UVZS"}, ViewerAction::Check},
        {{"--help"}, ViewerAction::Help},
        {{"--version"}, ViewerAction::Version},
        {{}, ViewerAction::Wrong},
        {{"watch", "run.qrun"}, ViewerAction::Wrong},
        {{"play"}, ViewerAction::Wrong},
        {{"play", "a.qrun", "b.qrun"}, ViewerAction::Wrong},
        {{"play", "a.qrun", "--flips"}, ViewerAction::Wrong},
        {{"play", "a.qrun", "--speed", "2"}, ViewerAction::Wrong},
        {{"--version", "extra"}, ViewerAction::Wrong},
    };
    for (const LineCase& c : cases) {
        const ViewerOptions o = parse(c.words);
        std::string line;
        for (const std::string& w : c.words) {
            line += w + " ";
        }
        EXPECT_EQ(o.action, c.action) << line;
        // Checks both directions: a refused line must carry a reason in wrong, and an accepted one
        // must leave it null.
        EXPECT_EQ(o.action == ViewerAction::Wrong, o.wrong != nullptr) << line;
    }
}

TEST(ViewerOptions, FillsInWhatTheWordsSay) {
    const ViewerOptions o = parse({"record", "mine.qrun", "--no-pace", "--flips", "f.txt", "--data",
                                   "/d", "--site", "https://q.example/"});
    EXPECT_STREQ(o.saveTo, "mine.qrun");
    EXPECT_FALSE(o.pace);
    EXPECT_STREQ(o.flipLog, "f.txt");
    EXPECT_STREQ(o.dataDir, "/d");
    EXPECT_STREQ(o.site, "https://q.example/");
    // This call replaces the words that o points into, so the checks on o have to come before it.
    EXPECT_STREQ(parse({"play", "x.qrun"}).run, "x.qrun");
    // Pacing is on unless --no-pace is given, as it is in the line above.
    EXPECT_TRUE(parse({"play", "x.qrun"}).pace);
}

}  // namespace
}  // namespace viewer_options
