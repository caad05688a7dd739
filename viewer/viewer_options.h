// The viewer's command line: what to do and how.
#ifndef QUARVIX_VIEWER_VIEWER_OPTIONS_H
#define QUARVIX_VIEWER_VIEWER_OPTIONS_H

enum class ViewerAction { Play, Record, Check, Help, Version, Wrong };

struct ViewerOptions {
    ViewerAction action = ViewerAction::Wrong;
    const char* run = nullptr;        // play, check: a run file or a link
    const char* saveTo = "run.qrun";  // record: where the run is saved
    const char* flipLog = nullptr;    // --flips FILE: each flip's hash, one a line
    const char* dataDir = nullptr;    // --data DIR: the directory holding images/
    const char* site = nullptr;       // --site URL: the page's address, for the link
    bool pace = true;                 // --no-pace: passes one after another, no waits
    bool fullscreen = false;          // --fullscreen: as the game shows itself
    const char* wrong = nullptr;      // what was wrong with the command line
};

// Reads argv (argv[0] is the program). Never fails: a wrong line gives Wrong.
ViewerOptions parseViewerOptions(int argc, char** argv);

// The help text, for --help and after a wrong command line.
const char* viewerUsage();

#endif
