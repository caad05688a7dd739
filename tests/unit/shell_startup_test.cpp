// The whole run through runGame, in a child process each: start-up, the passes of a
// scripted game, how it ends, and what the exit handler then found and did. A handler
// of our own, handed to atexit before runGame hands over cleanup, runs after cleanup
// and writes a report on standard error for the parent to match.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_public.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "shell/title.h"
#include "tests/support/fake_platform.h"
#include "tests/support/sdl_spy.h"
#include "tests/unit/play_fixture.h"

namespace {

using namespace fake;

// What is held and what is queued in one pass.
struct Pass {
    std::vector<SDL_Event> events;
    SDLKey held = SDLK_UNKNOWN;
    Uint8 buttons = 0;
};

enum class Splash { Valid, Missing, Text };

struct RunCase {
    const char* name;
    Splash splash;
    const char* videoDriver;  // "refused": the dummy driver, with the display mode refused
    std::vector<Pass> passes;
    int exitStatus;
    std::string report;  // the report's words, matched literally
    const char* out;     // a regular expression for all of standard output
};

// Names the case in failure messages, instead of a dump of its bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

// The title picture: one colour, so a display showing it is easy to recognise.
constexpr Uint8 SPLASH_R = 255, SPLASH_G = 146, SPLASH_B = 0;

std::vector<fake::PassInput> script;
int flipsShowingTitle = 0;
std::string startReport = "start none";

bool screenIsOneColour(Uint32 pixel) {
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            if (screenPixel(x, y) != pixel) {
                return false;
            }
        }
    }
    return true;
}

// Start-up as the first pass finds it.
void noteStart() {
    char* caption = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&caption, &icon);
    std::ostringstream s;
    s << "start " << screen->w << "x" << screen->h << "x" << int{screen->format->BitsPerPixel}
      << ((screen->flags & SDL_FULLSCREEN) != 0 ? " fullscreen" : " windowed") << " black " << black
      << " key " << colourKey << " clip " << screen->clip_rect.x << "," << screen->clip_rect.y
      << "," << screen->clip_rect.w << "x" << screen->clip_rect.h << " caption '"
      << (caption != nullptr ? caption : "none") << "' icon '" << (icon != nullptr ? icon : "none")
      << "' state " << int{gameState} << " splash "
      << (splashImage != nullptr
              ? std::to_string(splashImage->w) + "x" + std::to_string(splashImage->h)
              : "none")
      << " calls '" << sdlShellCalls << "'";
    startReport = s.str();
}

void report() {
    std::fflush(stdout);
    std::ifstream file("stdout.txt");
    std::stringstream out;
    out << file.rdbuf();
    std::fprintf(stderr,
                 "%s | end state %d passes %ld flips %ld showing-title %d splash %s ship %s video "
                 "%s calls '%s' | out[%s]\n",
                 startReport.c_str(), int{gameState}, fake::passNumber() + 1, fake::flips,
                 flipsShowingTitle, splashImage != nullptr ? "kept" : "none",
                 ship != nullptr ? "set" : "none",
                 SDL_WasInit(SDL_INIT_EVERYTHING) != 0 ? "up" : "down", sdlShellCalls.c_str(),
                 out.str().c_str());
    std::error_code ignored;
    const std::filesystem::path dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.parent_path(), ignored);
    std::filesystem::remove_all(dir, ignored);
}

// The child's whole life: a working directory, the fakes, and the game.
[[noreturn]] void runScripted(const RunCase& c) {
    std::string dir = (std::filesystem::temp_directory_path() / "quarvix-run-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::exit(99);
    }
    std::filesystem::current_path(dir);
    std::filesystem::create_directory("images");
    for (const PlayPicture& p : defaultPlayPictures()) {
        writeSolidBmp("images/" + p.file, p.w, p.h, p.r, p.g, p.b);
    }
    if (c.splash == Splash::Valid) {
        writeSolidBmp("images/splash.bmp", SCREEN_WIDTH, SCREEN_HEIGHT, SPLASH_R, SPLASH_G,
                      SPLASH_B);
    } else if (c.splash == Splash::Text) {
        std::ofstream("images/splash.bmp") << "a title picture, in words\n";
    }
    if (std::freopen("stdout.txt", "w", stdout) == nullptr) {
        std::exit(98);
    }
    const bool refused = std::string(c.videoDriver) == "refused";
    setenv("SDL_VIDEODRIVER", refused ? "dummy" : c.videoDriver, 1);
    refuseVideoMode = refused ? "no such mode on this display" : nullptr;
    install();
    for (const Pass& pass : c.passes) {
        fake::PassInput in;
        in.events = pass.events;
        if (pass.held != SDLK_UNKNOWN) {
            in.keys = {pass.held};
        }
        in.buttons = pass.buttons;
        script.push_back(in);
    }
    useScript(&script);
    beforePoll = [](long polls) {
        if (polls == 0) {
            noteStart();
        }
    };
    onFlip = [](SDL_Surface*) {
        if (screenIsOneColour(SDL_MapRGB(screen->format, SPLASH_R, SPLASH_G, SPLASH_B))) {
            ++flipsShowingTitle;
        }
    };
    resetSdlShellCalls();
    std::atexit(report);
    std::exit(runGame());
}

std::string literal(const std::string& text) {
    std::string pattern;
    for (char ch : text) {
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) {
            pattern += '\\';
        }
        pattern += ch;
    }
    return pattern;
}

class RunGameTest : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(RunGameTest, EndsAsScriptedAndTheExitHandlerFindsItsState) {
    const RunCase& c = GetParam();
    EXPECT_EXIT(runScripted(c), ::testing::ExitedWithCode(c.exitStatus),
                literal(c.report) + " \\| out\\[" + c.out + "\\]\n$");
}

// Start-up as every run that gets to its first pass must find it.
const std::string START =
    "start 640x480x8 fullscreen black 0 key 227 clip 0,0,640x480 caption 'Quarvix - GFX and "
    "Code by Morvash' icon 'none' state 0 splash 640x480 calls 'cursor-off'";
const SDL_Event ESCAPE = keyDown(SDLK_ESCAPE);

INSTANTIATE_TEST_SUITE_P(
    Runs, RunGameTest,
    ::testing::Values(
        RunCase{
            "EscapeOnTheTitle",
            Splash::Valid,
            "dummy",
            {{}, {}, {{ESCAPE}}},
            0,
            START +
                " | end state 0 passes 3 flips 3 showing-title 3 splash none ship none video down "
                "calls 'cursor-off cursor-on quit'",
            ""},
        RunCase{
            "WindowCloseInTheFirstPass",
            Splash::Valid,
            "dummy",
            {{{windowClose()}}},
            0,
            START +
                " | end state 0 passes 1 flips 1 showing-title 1 splash none ship none video down "
                "calls 'cursor-off cursor-on quit'",
            ""},
        // The pass that leaves the title draws nothing; the loop ends in Loading.
        RunCase{
            "EscapeInThePassThatLeavesTheTitle",
            Splash::Valid,
            "dummy",
            {{}, {{ESCAPE}, SDLK_SPACE}},
            0,
            START +
                " | end state 1 passes 2 flips 1 showing-title 1 splash kept ship none video down "
                "calls 'cursor-off cursor-on quit'",
            ""},
        // The Loading pass still sets up play; the exit handler tears it down.
        RunCase{
            "EscapeInTheLoadingPass",
            Splash::Valid,
            "dummy",
            {{{}, SDLK_UNKNOWN, SDL_BUTTON(SDL_BUTTON_LEFT)}, {{ESCAPE}}},
            0,
            START +
                " | end state 2 passes 2 flips 0 showing-title 0 splash kept ship none video down "
                "calls 'cursor-off cursor-on quit'",
            ""},
        RunCase{
            "EscapeInTheFirstPlayPass",
            Splash::Valid,
            "dummy",
            {{{}, SDLK_SPACE}, {}, {{ESCAPE}}},
            0,
            START +
                " | end state 2 passes 3 flips 1 showing-title 0 splash kept ship none video down "
                "calls 'cursor-off cursor-on quit'",
            ""},
        // No pass runs; the exit handler finds the title with no picture.
        RunCase{"MissingTitlePicture",
                Splash::Missing,
                "dummy",
                {},
                1,
                "start none | end state 0 passes 0 flips 0 showing-title 0 splash none ship none "
                "video down calls 'cursor-off cursor-on quit'",
                "Can't load splash screen image!"},
        RunCase{"TitlePictureNotABmp",
                Splash::Text,
                "dummy",
                {},
                1,
                "start none | end state 0 passes 0 flips 0 showing-title 0 splash none ship none "
                "video down calls 'cursor-off cursor-on quit'",
                "Can't load splash screen image!"},
        // SDL is up but the display isn't: the exit handler runs in Title, with no picture.
        RunCase{"DisplayModeRefused",
                Splash::Valid,
                "refused",
                {},
                1,
                "start none | end state 0 passes 0 flips 0 showing-title 0 splash none ship none "
                "video down calls 'cursor-on quit'",
                "Can't switch the video mode: no such mode on this display"},
        // SDL never started: the exit handler is not in place and never runs.
        RunCase{"VideoThatCantStart",
                Splash::Valid,
                "nosuchdriver",
                {},
                1,
                "start none | end state 0 passes 0 flips 0 showing-title 0 splash none ship none "
                "video down calls ''",
                "Can't init the SDL: [^]\n]+"}),
    [](const ::testing::TestParamInfo<RunCase>& p) { return p.param.name; });

}  // namespace
