// Reading the viewer's command line.
#include "viewer/viewer_options.h"

#include <cstring>

namespace {

// Takes the options by value and changes only the action and the reason. The reason is kept as a
// pointer, so it must outlive the result; the callers here pass string literals.
ViewerOptions wrong(ViewerOptions options, const char* why) {
    options.action = ViewerAction::Wrong;
    options.wrong = why;
    return options;
}

// Matches whole words, case included; Wrong doubles as the answer for an unknown word.
ViewerAction actionNamed(const char* word) {
    if (std::strcmp(word, "play") == 0) {
        return ViewerAction::Play;
    }
    if (std::strcmp(word, "record") == 0) {
        return ViewerAction::Record;
    }
    if (std::strcmp(word, "check") == 0) {
        return ViewerAction::Check;
    }
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
        return ViewerAction::Help;
    }
    if (std::strcmp(word, "--version") == 0) {
        return ViewerAction::Version;
    }
    return ViewerAction::Wrong;
}

}  // namespace

// The strings in the result point into argv or at literals and are not copied, so argv must live
// as long as they are used.
ViewerOptions parseViewerOptions(int argc, char** argv) {
    ViewerOptions o;
    if (argc < 2) {
        return wrong(o, "nothing to do");
    }
    o.action = actionNamed(argv[1]);
    if (o.action == ViewerAction::Wrong) {
        return wrong(o, "the first word must be play, record or check");
    }
    const char* positional = nullptr;
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        const bool valued = std::strcmp(a, "--flips") == 0 || std::strcmp(a, "--data") == 0 ||
                            std::strcmp(a, "--site") == 0;
        // Checked once for the three valued options, so each ++i below stays inside argv. With
        // "play r --flips", argc is 4 and i is 3: 4 >= 4, no value. A value may itself start with
        // dashes.
        if (valued && i + 1 >= argc) {
            return wrong(o, "an option lacks its value");
        }
        if (std::strcmp(a, "--flips") == 0) {
            // The ++i also steps over the value, which would otherwise be taken for a positional
            // word on the next turn.
            o.flipLog = argv[++i];
        } else if (std::strcmp(a, "--data") == 0) {
            o.dataDir = argv[++i];
        } else if (std::strcmp(a, "--site") == 0) {
            o.site = argv[++i];
        } else if (std::strcmp(a, "--no-pace") == 0) {
            o.pace = false;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            // Comes after the known options, so what is left with two dashes is unknown. A word
            // with a single dash, such as "-x", counts as positional.
            o.fullscreen = true;
        } else if (a[0] == '-' && a[1] == '-') {
            return wrong(o, "an option this program does not know");
        } else if (positional != nullptr) {
            return wrong(o, "more than one run or file");
        } else {
            positional = a;
        }
    }
    const bool needsRun = o.action == ViewerAction::Play || o.action == ViewerAction::Check;
    if (needsRun && positional == nullptr) {
        return wrong(o, "no run given");
    }
    if (needsRun) {
        // What the positional word means depends on the action: the run for play and check, the
        // file to save for record, where leaving it out keeps the default name. Help and version
        // take none.
        o.run = positional;
    } else if (o.action == ViewerAction::Record && positional != nullptr) {
        o.saveTo = positional;
    } else if (positional != nullptr) {
        return wrong(o, "a word this program does not know");
    }
    return o;
}

const char* viewerUsage() {
    return "Usage:\n"
           "  quarvix-runs play RUN [--no-pace] [--flips FILE] [--data DIR] [--fullscreen]\n"
           "  quarvix-runs record [FILE] [--site URL] [--no-pace] [--flips FILE] [--data DIR]\n"
           "  quarvix-runs check RUN\n"
           "RUN is a run file or a link (or the text after its '#').\n"
           "play shows the run at its pace, then says whether it ended as recorded.\n"
           "record lets you play, then saves the run to FILE (run.qrun) and prints its link.\n"
           "check reads the run and says how it ends, without playing it.\n";
}
