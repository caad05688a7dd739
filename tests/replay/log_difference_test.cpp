// The message of a replay whose log differs from the model's: it must lead the reader
// to the model's file and to the rules behind the field that differs, as a change of
// a rule in the game alone shows first as such a difference.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/replay/log_difference.h"
#include "tests/replay/replay_model.h"
#include "tests/replay/replay_pictures.h"

namespace {

struct DifferenceCase {
    const char* name;
    std::vector<std::string> actual;
    std::vector<std::string> expected;
    std::vector<std::string> told;  // each must be in the message
};

const std::string FLIP =
    "flip 19 t=1760 state=2 ship=336,450,16,30 lives=6 score=0 speed=4 "
    "spawns=0 lastSpawn=1080 bullets=";
const std::string END_BUT_LABEL =
    "end pass=40 t=2640 delayed=0 state=2 flips=38 sdl=0 ship=0 "
    "enemies=0 explosions=0 pictures=0 splash=1 lastSpawn=1720 "
    "star0=12,80 scoreLabel=";
const std::string END = END_BUT_LABEL + "540,5";

void PrintTo(const DifferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class LogDifference : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(LogDifference, NamesTheModelsFileTheLineAndTheRulesOfTheFieldThatDiffers) {
    const DifferenceCase& c = GetParam();
    const std::string message = logDifference(c.actual, c.expected);
    for (const std::string& part : c.told) {
        EXPECT_NE(message.find(part), std::string::npos) << "no \"" << part << "\" in:\n"
                                                         << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogDifference,
    ::testing::Values(
        // A shot the game made earlier than the model allows: the reload rule.
        DifferenceCase{
            "ShotTooEarly",
            {"pass 0 t=1000 state=0", FLIP + "0:340,442,8,8"},
            {"pass 0 t=1000 state=0", FLIP},
            {"log line 1 differs", "tests/replay/replay_model.cpp", "tests/support/rules.h",
             "bullets: actual 0:340,442,8,8, expected "
             "(empty)",
             "rule::RELOAD_MS"}},
        DifferenceCase{"LongerPass",
                       {"pass 3 t=1123 state=2"},
                       {"pass 3 t=1120 state=2"},
                       {"log line 0 differs", "tests/replay/replay_model.cpp",
                        "t: actual 1123, expected 1120", "rule::PASS_MS"}},
        DifferenceCase{"ShorterGameOverPause",
                       {"end pass=40 t=2540 delayed=900 state=2"},
                       {"end pass=40 t=2640 delayed=1000 state=2"},
                       {"delayed: actual 900, expected 1000", "rule::GAME_OVER_PAUSE_MS"}},
        DifferenceCase{
            "ScoreLabelMoved",
            {END_BUT_LABEL + "539,5"},
            {END},
            {"scoreLabel: actual 539,5, expected 540,5", "rule::SCORE_LABEL_FROM_RIGHT"}},
        // A line of another kind has no fields to set side by side; both lines still show.
        DifferenceCase{"LineOfAnotherKind",
                       {"pass 0 t=1000 state=0", "shot 0 1"},
                       {"pass 0 t=1000 state=0", FLIP},
                       {"log line 1 differs", "tests/replay/replay_model.cpp", "actual:   shot 0 1",
                        "expected: " + FLIP}},
        DifferenceCase{"EndsEarly",
                       {"pass 0 t=1000 state=0"},
                       {"pass 0 t=1000 state=0", END},
                       {"the log has 1 lines, the model's 2", "tests/replay/replay_model.cpp",
                        "last expected line: " + END}}),
    [](const ::testing::TestParamInfo<DifferenceCase>& row) { return row.param.name; });

TEST(LogDifferenceSame, IsEmptyForTheSameLog) {
    const std::vector<std::string> log = {"pass 0 t=1000 state=0", FLIP, END};
    EXPECT_EQ(logDifference(log, log), "");
    EXPECT_EQ(logDifference({}, {}), "");
}

// Every field of every line the model writes (title, F5, play with a shot and a
// launch, the end) has its rules in the table, so that no difference comes without
// a pointer to them.
TEST(LogDifferenceFields, EveryFieldOfTheModelsLogHasItsRules) {
    std::vector<ScriptPass> passes(2);
    passes[1].hold = {"space"};
    ScriptPass firing;
    firing.hold = {"space"};
    firing.events = {"f5"};
    passes.insert(passes.end(), 30, firing);
    GameModel model(standardPictures(), 1000);
    model.run(passes);
    std::set<std::string> kinds;
    for (const std::string& line : model.log()) {
        std::istringstream words(line);
        std::string kind;
        std::string word;
        words >> kind;
        kinds.insert(kind);
        for (int position = 0; words >> word; ++position) {
            const std::size_t equals = word.find('=');
            const std::string field = equals != std::string::npos ? word.substr(0, equals)
                                      : position == 0             ? "pass"
                                                                  : "count";
            EXPECT_NE(rulesOfField(kind, field), "") << kind << " " << field << " in " << line;
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"pass", "flip", "shot", "end"}));
    EXPECT_NE(rulesOfField("end", "ship"), rulesOfField("flip", "ship"))
        << "at the end, ship says whether the exit handler released it";
}

}  // namespace
