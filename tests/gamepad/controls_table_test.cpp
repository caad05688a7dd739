// The controls table of docs/controls.md against the two programs that read pads:
// the desktop's mapping (each button of the table's columns pressed alone must hold
// that control and nothing else) and the page's constants in its script.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/pad_controls.h"

namespace {

// A file that can't be opened gives an empty string, not an error, so a wrong path shows up later
// as missing rows, constants or text.
std::string readAll(const char* path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The table's rows, by control: the cells after the control's name.
std::map<std::string, std::vector<std::string>> tableRows() {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream doc(readAll(CONTROLS_TABLE));
    // Group 1 is the control and group 2 everything up to the line's last bar. The match covers
    // the whole line, spaces included, so headings, separators and prose are passed over.
    const std::regex row(R"(^\| (left|right|up|down|fire|quit) \|(.*)\|$)");
    std::string line;
    while (std::getline(doc, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) {
            continue;
        }
        std::vector<std::string> cells;
        // For "| fire | space | button 0 |" this splits " space | button 0 " into two cells,
        // trimmed to "space" and "button 0".
        std::istringstream rest(m[2].str());
        std::string cell;
        while (std::getline(rest, cell, '|')) {
            cells.push_back(std::regex_replace(cell, std::regex("^ +| +$"), ""));
        }
        rows[m[1].str()] = cells;
    }
    return rows;
}

// The number of "button N", or -1.
int buttonOf(const std::string& cell) {
    // The whole cell has to match: "button 12" gives 12, while "hat left" and "none" give -1.
    std::smatch m;
    return std::regex_match(cell, m, std::regex(R"(button (\d+))")) ? std::stoi(m[1]) : -1;
}

// The table's "quit" is the field back. A name outside the six throws from at(), which fails the
// test.
bool holds(const PadControls& c, const std::string& control) {
    const std::map<std::string, bool> by = {{"left", c.left}, {"right", c.right}, {"up", c.up},
                                            {"down", c.down}, {"fire", c.fire},   {"quit", c.back}};
    return by.at(control);
}

int heldCount(const PadControls& c) {
    return int{c.left} + c.right + c.up + c.down + c.fire + c.back;
}

// Indices into a row's cells, which leave out the control's name: "keys" is 0 and "pad" 1, so a
// row needs five cells for OTHER to exist.
constexpr int PAGE = 2, STANDARD = 3, OTHER = 4;  // the columns after "keys" and "pad"
const char* const CONTROLS[] = {"left", "right", "up", "down", "fire", "quit"};

TEST(ControlsTable, NamesEveryControlInEveryColumn) {
    const auto rows = tableRows();
    for (const char* control : CONTROLS) {
        ASSERT_EQ(rows.count(control), 1u) << control;
        ASSERT_EQ(rows.at(control).size(), 5u) << control;
    }
}

// Goes from the table to the mapping: each cell becomes a reading with one button or one hat
// direction set, and that reading goes through padControls.
TEST(ControlsTable, DesktopButtonsHoldTheirControlAlone) {
    const auto rows = tableRows();
    for (const char* control : CONTROLS) {
        for (int column : {STANDARD, OTHER}) {
            const std::string& cell = rows.at(control).at(column);
            const int n = buttonOf(cell);
            PadReading r;
            r.standardLayout = column == STANDARD;
            if (n >= 0) {
                // One bit for each button number: button 11 is 1 << 11, or 2048.
                r.buttons = Uint32{1} << n;
            } else {
                const std::map<std::string, Uint8> hats = {{"hat left", SDL_HAT_LEFT},
                                                           {"hat right", SDL_HAT_RIGHT},
                                                           {"hat up", SDL_HAT_UP},
                                                           {"hat down", SDL_HAT_DOWN}};
                // Nothing to press here. Any other text that is neither a button nor a known hat
                // direction stops the test below.
                if (cell == "none") {
                    continue;
                }
                ASSERT_EQ(hats.count(cell), 1u) << control << ": " << cell;
                r.hat = hats.at(cell);
            }
            const PadControls got = padControls(r);
            EXPECT_TRUE(holds(got, control)) << control << " by " << cell;
            // With the named control held, a count of one proves that no other is.
            EXPECT_EQ(heldCount(got), 1) << control << " by " << cell;
        }
    }
}

// "none": no button at all of a pad in an unknown layout quits.
TEST(ControlsTable, NoButtonQuitsWhereTheTableSaysNone) {
    // Ties the loop to the document: once the table names a quit button for this column, the test
    // stops here.
    ASSERT_EQ(tableRows().at("quit").at(OTHER), "none");
    for (int n = 0; n < PAD_BUTTONS_READ; ++n) {
        PadReading r;
        r.buttons = Uint32{1} << n;
        EXPECT_FALSE(padControls(r).back) << "button " << n;
    }
}

TEST(ControlsTable, PageScriptUsesTheSameButtonsAndDeadZone) {
    const std::string script = readAll(PAGE_GAMEPAD_SCRIPT);
    std::map<std::string, std::string> constants;
    const std::regex constant(R"(const ([A-Z_]+) = ([0-9.]+);)");
    // The matches point into script, so it has to outlive the loop.
    for (std::sregex_iterator i(script.begin(), script.end(), constant), end; i != end; ++i) {
        constants[(*i)[1].str()] = (*i)[2].str();
    }
    const std::map<std::string, std::string> names = {
        {"left", "DPAD_LEFT"}, {"right", "DPAD_RIGHT"}, {"up", "DPAD_UP"},
        {"down", "DPAD_DOWN"}, {"fire", "FACE_BOTTOM"}, {"quit", "BACK"}};
    const auto rows = tableRows();
    for (const char* control : CONTROLS) {
        const std::string& name = names.at(control);
        ASSERT_EQ(constants.count(name), 1u) << name << " not in the page's script";
        // A cell without a button gives -1, which no constant can equal, as the pattern takes no
        // minus sign.
        EXPECT_EQ(std::stoi(constants.at(name)), buttonOf(rows.at(control).at(PAGE))) << control;
    }
    ASSERT_EQ(constants.count("DEAD_ZONE"), 1u);
    // Compared as text, so "0.30" would fail too.
    EXPECT_EQ(constants.at("DEAD_ZONE"), "0.3");
}

TEST(ControlsTable, DeadZoneIsTheTablesShareOfTheAxis) {
    const std::string doc = readAll(CONTROLS_TABLE);
    EXPECT_NE(doc.find("dead zone of **0.3**"), std::string::npos);
    // 0.3 * 32767 is 9830.1, rounded down to 9830.
    EXPECT_EQ(PAD_DEAD_ZONE, static_cast<int>(std::floor(0.3 * 32767)));
}

}  // namespace
