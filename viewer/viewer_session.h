// The viewer's two sessions: playing a run back and recording one, each on the game's
// own start-up and pass body with the runs' platform table around SDL's.
#ifndef QUARVIX_VIEWER_VIEWER_SESSION_H
#define QUARVIX_VIEWER_VIEWER_SESSION_H

#include "viewer/viewer_options.h"

// The program's exit statuses.
constexpr int VIEWER_OK = 0;         // played and ended as recorded; recorded and saved
constexpr int VIEWER_MISMATCH = 1;   // the playback did not end as the run did
constexpr int VIEWER_BAD_RUN = 2;    // the run could not be read (its message said why)
constexpr int VIEWER_USAGE = 3;      // a wrong command line
constexpr int VIEWER_STOPPED = 4;    // the player stopped the playback
constexpr int VIEWER_NOT_SAVED = 5;  // the recorded run could not be written

// Plays options.run; its exit status. The game's fatal start-up messages exit(1).
int playRun(const ViewerOptions& options);

// Records a run while the player plays, saves it to options.saveTo and prints its
// link; its exit status.
int recordRun(const ViewerOptions& options);

// Reads options.run and prints how it ends and its link's text; its exit status.
int checkRun(const ViewerOptions& options);

#endif
