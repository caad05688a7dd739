// quarvix-runs: plays a recorded run of the game, or records one while the player
// plays. The game's own program reads no command line; this one is its companion.
#include <cstdio>
#include <cstdlib>

#include "runs/build_identity.h"
#include "viewer/viewer_options.h"
#include "viewer/viewer_session.h"

int main(int argc, char** argv) {
    ViewerOptions options = parseViewerOptions(argc, argv);
    // The installed launcher names the pictures' directory so.
    if (options.dataDir == nullptr) {
        options.dataDir = std::getenv("QUARVIX_DATA_DIR");
    }
    switch (options.action) {
        case ViewerAction::Play:
            return playRun(options);
        case ViewerAction::Record:
            return recordRun(options);
        case ViewerAction::Check:
            return checkRun(options);
        case ViewerAction::Help:
            std::fputs(viewerUsage(), stdout);
            return VIEWER_OK;
        case ViewerAction::Version: {
            char tag[17];
            formatTag(buildTag(), tag);
            std::printf("quarvix-runs %s (build %s)\n", buildVersion(), tag);
            return VIEWER_OK;
        }
        case ViewerAction::Wrong:
            break;
    }
    std::fprintf(stderr, "quarvix-runs: %s\n%s", options.wrong, viewerUsage());
    return VIEWER_USAGE;
}
