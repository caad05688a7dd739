// The replay log's comparison with the model's, and what each field is about.
#include "tests/replay/log_difference.h"

#include <algorithm>
#include <sstream>
#include <utility>

// Compares an actual replay log with the model's, line by line, and turns the first mismatch into
// a message for whoever reads the failed test. logDifference finds that line, parse splits both
// versions into named fields, and fieldDifferences lists the fields that disagree, taking from
// rulesOfField a note on what decides each. An empty result means that the logs are equal. The
// functions share only constant tables, so calls do not affect one another.
const char* const MODEL_SOURCE =
    "tests/replay/replay_model.cpp (its numbers in namespace rule of "
    "tests/support/rules.h; docs/rules.md lists every place a rule lives)";

namespace {

// One row of the lookup table that rulesOfField searches; kind and field together are the key, and
// rules is the text printed for it.
struct FieldRules {
    const char* kind;  // the line's first word; "" for any line
    const char* field;
    const char* rules;
};

// Kept to the fields the driver writes; a line's own kind first, then any line's.
constexpr FieldRules FIELD_RULES[] = {
    {"end", "t", "the clock: rule::PASS_MS a pass, rule::GAME_OVER_PAUSE_MS after the last life"},
    {"end", "delayed", "the pause before the end: rule::GAME_OVER_PAUSE_MS"},
    {"end", "pass", "when the run ends: Escape or close after the pass, or no lives left"},
    {"end", "flips", "one flip a pass in the title and in play"},
    {"end", "sdl", "the exit handler's teardown"},
    {"end", "ship", "the exit handler's teardown"},
    {"end", "enemies", "the exit handler's teardown"},
    {"end", "explosions", "the exit handler's teardown"},
    {"end", "pictures", "the exit handler's teardown"},
    {"end", "splash", "the title picture stays loaded until the end"},
    {"end", "star0",
     "the stars: rule::STAR_LAYERS (layer n falls n + 1 pixels), rule::STARS_W, "
     "rule::STARS_H, and rand() for the first star"},
    {"end", "scoreLabel", "the head-up display: rule::SCORE_LABEL_FROM_RIGHT, rule::HUD_Y"},
    {"shot", "pass", "F5 saves the display before the pass's frame"},
    {"shot", "count", "F5 saves the display before the pass's frame"},
    {"", "pass", "one log line a pass, numbered from 0"},
    {"", "t", "the clock: rule::PASS_MS a pass"},
    {"", "state",
     "the states (rule::TITLE, rule::LOADING, rule::PLAYING): space or the left "
     "button held leaves the title"},
    {"", "ship",
     "steering: rule::SHIP_STEP, rule::MOUSE_STEER, the lower half, the start right "
     "of centre"},
    {"", "lives", "rule::START_LIVES, one lost for each enemy touching the ship"},
    {"", "score", "rule::POINTS_PER_KILL"},
    {"", "speed",
     "rule::START_SPEED, one faster every rule::LAUNCHES_PER_SPEED_STEP launches, "
     "back on a hit"},
    {"", "spawns",
     "launches: rule::LAUNCH_MS, counted to rule::LAUNCHES_PER_SPEED_STEP, back to 0 "
     "on a hit"},
    {"", "lastSpawn", "launches: rule::LAUNCH_MS"},
    {"", "bullets",
     "shots: rule::RELOAD_MS, rule::BULLET_STEP, rule::POOL, the bullet's place "
     "over the ship, retired within its height of the top"},
    {"", "enemies",
     "launches and falls: rule::LAUNCH_MS, rule::START_SPEED, "
     "rule::LAUNCHES_PER_SPEED_STEP, rule::POOL, the launch column from rand()"},
    {"", "explosions",
     "rule::EXPLOSION_PICTURES, rule::EXPLOSION_SIDE, rule::POOL, at the "
     "enemy's corner"},
};

// A log line as its kind and its fields in order; a word without "=" is named by
// its position ("pass", then "count").
struct Line {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Splits on whitespace, so "shot 12 3 x=4" becomes kind "shot" with pass=12, count=3 and x=4.
// Empty text gives an empty kind and no fields.
Line parse(const std::string& text) {
    static const char* const positions[] = {"pass", "count"};
    Line line;
    std::istringstream words(text);
    words >> line.kind;
    std::string word;
    std::size_t unnamed = 0;
    while (words >> word) {
        // Only the first "=" separates name from value: "a=b=c" is field "a" with value "b=c", and
        // "a=" is a field with an empty value.
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            line.fields.emplace_back(word.substr(0, equals), word.substr(equals + 1));
        } else {
            // The bound keeps the index inside positions; named fields do not advance unnamed, so
            // they may stand between positional words.
            const char* name = unnamed < 2 ? positions[unnamed] : "word";
            ++unnamed;
            line.fields.emplace_back(name, word);
        }
    }
    return line;
}

// Returns the first field of that name, or null if there is none. The pointer leads into the line,
// so it is good only while that line lives unchanged.
const std::string* find(const Line& line, const std::string& field) {
    for (const auto& [name, value] : line.fields) {
        if (name == field) {
            return &value;
        }
    }
    return nullptr;
}

// Keeps a field that is absent apart from one that is present with nothing after its "=".
std::string shown(const std::string* value) {
    if (value == nullptr) {
        return "(none)";
    }
    return value->empty() ? "(empty)" : *value;
}

// The fields of the two lines that differ, each with its rules, one a line.
std::string fieldDifferences(const Line& actual, const Line& expected) {
    // The union of both lines' names, without repeats: the expected line's order first, then names
    // that only the actual line has. A field missing from either side is thus still reported.
    std::vector<std::string> names;
    for (const Line* line : {&expected, &actual}) {
        for (const auto& field : line->fields) {
            if (std::find(names.begin(), names.end(), field.first) == names.end()) {
                names.push_back(field.first);
            }
        }
    }
    std::ostringstream out;
    for (const std::string& name : names) {
        const std::string* is = find(actual, name);
        const std::string* was = find(expected, name);
        if (is != nullptr && was != nullptr && *is == *was) {
            continue;
        }
        out << "\n  " << name << ": actual " << shown(is) << ", expected " << shown(was);
        // Either line's kind would do, as logDifference calls this only when the two kinds match.
        const std::string rules = rulesOfField(expected.kind, name);
        if (!rules.empty()) {
            out << "\n    decided by " << rules;
        }
    }
    return out.str();
}

}  // namespace

// Looks for a row of the line's own kind before falling back on the rows for any line. For "end",
// field "t" gets the row that includes the game-over pause, while "score" has no "end" row and
// gets the general one. An unknown field gives "", and the caller then leaves out the "decided by"
// line.
std::string rulesOfField(const std::string& lineKind, const std::string& field) {
    for (const FieldRules& row : FIELD_RULES) {
        if (row.kind == lineKind && row.field == field) {
            return row.rules;
        }
    }
    for (const FieldRules& row : FIELD_RULES) {
        if (row.kind[0] == '\0' && row.field == field) {
            return row.rules;
        }
    }
    return "";
}

std::string logDifference(const std::vector<std::string>& actual,
                          const std::vector<std::string>& expected) {
    // Only the lines that both logs have can be paired; a difference in length is looked at after
    // these all agree.
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] == expected[i]) {
            continue;
        }
        const Line is = parse(actual[i]);
        const Line was = parse(expected[i]);
        std::ostringstream out;
        out << "log line " << i << " differs from the log that the model of the rules works out, "
            << MODEL_SOURCE << "\n  actual:   " << actual[i] << "\n  expected: " << expected[i];
        // Lines of different kinds have no fields worth pairing, so the two full lines printed
        // above must suffice.
        if (is.kind == was.kind) {
            out << fieldDifferences(is, was);
        }
        return out.str();
    }
    if (actual.size() == expected.size()) {
        return "";
    }
    // Reached when one log is the beginning of the other, for example 3 actual lines that equal
    // the first 3 of 5 expected. Either log may be empty here, and back() on an empty vector is
    // undefined, hence the checks.
    std::ostringstream out;
    out << "the log has " << actual.size() << " lines, the model's " << expected.size()
        << " (the model: " << MODEL_SOURCE
        << "); last actual line: " << (actual.empty() ? "" : actual.back())
        << "; last expected line: " << (expected.empty() ? "" : expected.back());
    return out.str();
}
