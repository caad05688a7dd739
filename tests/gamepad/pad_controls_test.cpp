// What a pad's reading holds, edge by edge: the dead zone's limits on both axes and
// both sides, the hat's diagonals, and which buttons count in which layout. And how
// the pad's controls join the keys' states.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/pad_controls.h"

namespace {

struct Case {
    const char* name;
    PadReading reading;
    const char* held;  // the controls held, in the order left right up down fire back
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

PadReading stick(Sint16 x, Sint16 y) {
    PadReading r;
    r.stickX = x;
    r.stickY = y;
    return r;
}
PadReading hat(Uint8 bits) {
    PadReading r;
    r.hat = bits;
    return r;
}
// The stick one way and the hat the other: both held, as both arrow keys can be.
PadReading both(Sint16 x, Uint8 bits) {
    PadReading r = stick(x, 0);
    r.hat = bits;
    return r;
}
PadReading button(int n, bool standard) {
    PadReading r;
    r.buttons = Uint32{1} << n;
    r.standardLayout = standard;
    return r;
}

std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    return p.param.name;
}

std::string heldNames(const PadControls& c) {
    const struct {
        bool held;
        const char* name;
    } controls[] = {{c.left, "left"}, {c.right, "right"}, {c.up, "up"},
                    {c.down, "down"}, {c.fire, "fire"},   {c.back, "back"}};
    std::string names;
    for (const auto& control : controls) {
        if (control.held) {
            names += names.empty() ? control.name : std::string(" ") + control.name;
        }
    }
    return names;
}

class PadMapping : public ::testing::TestWithParam<Case> {};

TEST_P(PadMapping, HoldsTheControlsOfTheKeys) {
    const Case& c = GetParam();
    EXPECT_EQ(heldNames(padControls(c.reading)), c.held);
}

// 0.3 of the axis is 9830.1 of 32767: 9830 still rests, 9831 steers.
INSTANTIATE_TEST_SUITE_P(DeadZone, PadMapping,
                         ::testing::Values(Case{"centred", stick(0, 0), ""},
                                           Case{"right_inside", stick(9830, 0), ""},
                                           Case{"right_past", stick(9831, 0), "right"},
                                           Case{"left_inside", stick(-9830, 0), ""},
                                           Case{"left_past", stick(-9831, 0), "left"},
                                           Case{"left_full", stick(-32768, 0), "left"},
                                           Case{"up_inside", stick(0, -9830), ""},
                                           Case{"up_past", stick(0, -9831), "up"},
                                           Case{"down_inside", stick(0, 9830), ""},
                                           Case{"down_full", stick(0, 32767), "down"},
                                           Case{"diagonal", stick(20000, -20000), "right up"}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(
    Hat, PadMapping,
    ::testing::Values(Case{"centred", hat(SDL_HAT_CENTERED), ""}, Case{"up", hat(SDL_HAT_UP), "up"},
                      Case{"left", hat(SDL_HAT_LEFT), "left"},
                      Case{"left_up", hat(SDL_HAT_LEFTUP), "left up"},
                      Case{"right_up", hat(SDL_HAT_RIGHTUP), "right up"},
                      Case{"left_down", hat(SDL_HAT_LEFTDOWN), "left down"},
                      Case{"right_down", hat(SDL_HAT_RIGHTDOWN), "right down"},
                      Case{"against_the_stick", both(32767, SDL_HAT_LEFT), "left right"}),
    caseName);

// Button 0 fires on every pad; the d-pad's buttons and Back count only where the
// layout is known, as on any other pad those numbers mean something else.
INSTANTIATE_TEST_SUITE_P(Buttons, PadMapping,
                         ::testing::Values(Case{"fire_any", button(0, false), "fire"},
                                           Case{"fire_standard", button(0, true), "fire"},
                                           Case{"b1_standard", button(1, true), ""},
                                           Case{"back_standard", button(4, true), "back"},
                                           Case{"b4_any", button(4, false), ""},
                                           Case{"b8_standard", button(8, true), ""},
                                           Case{"up_standard", button(11, true), "up"},
                                           Case{"down_standard", button(12, true), "down"},
                                           Case{"left_standard", button(13, true), "left"},
                                           Case{"right_standard", button(14, true), "right"},
                                           Case{"b13_any", button(13, false), ""},
                                           Case{"b15_standard", button(15, true), ""},
                                           Case{"b31_any", button(31, false), ""}),
                         caseName);

// Each control alone holds its own key and no other: the pad's down is the down
// arrow, so that pushing down moves the ship down.
struct KeyCase {
    const char* name;
    bool PadControls::*control;
    SDLKey key;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class PadKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PadKey, HoldsItsKeyAlone) {
    const KeyCase& c = GetParam();
    Uint8 keys[SDLK_LAST] = {};
    PadControls pad;
    pad.*c.control = true;
    holdPadKeys(pad, keys);
    for (int k = 0; k < SDLK_LAST; ++k) {
        EXPECT_EQ(keys[k] != 0, k == c.key) << "key " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, PadKey,
                         ::testing::Values(KeyCase{"left", &PadControls::left, SDLK_LEFT},
                                           KeyCase{"right", &PadControls::right, SDLK_RIGHT},
                                           KeyCase{"up", &PadControls::up, SDLK_UP},
                                           KeyCase{"down", &PadControls::down, SDLK_DOWN},
                                           KeyCase{"fire", &PadControls::fire, SDLK_SPACE}),
                         [](const ::testing::TestParamInfo<KeyCase>& p) {
                             return std::string(p.param.name);
                         });

// The pad only adds: a key held stays held, and the pad can't let go of one.
TEST(PadKeys, AddToTheKeysHeld) {
    Uint8 keys[SDLK_LAST] = {};
    keys[SDLK_LEFT] = 1;
    keys[SDLK_a] = 1;
    PadControls pad;
    pad.right = true;
    pad.fire = true;
    pad.back = true;  // Back reaches the game as an Escape key-down, not a held key
    holdPadKeys(pad, keys);
    for (int k = 0; k < SDLK_LAST; ++k) {
        const bool held = k == SDLK_LEFT || k == SDLK_a || k == SDLK_RIGHT || k == SDLK_SPACE;
        EXPECT_EQ(keys[k] != 0, held) << "key " << k;
    }
}

}  // namespace
