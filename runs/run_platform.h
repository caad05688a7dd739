// The platform table that records a run or plays one back, wrapping another table
// (SDL's, or the page's). While a pass works, every clock read answers the pass's
// slot (start + k * RUN_SLOT_MS) and the input answers the pass's controls; between
// the work and the next pass the inner clock answers, so the pace stays real.
//
// Recording: the first input read of a pass reads the inner table once and reduces it
// to the five controls, which the game then sees (so it plays exactly what is kept).
// Escape and the window's close are handed on and end the run. When the record is full
// its last pass is handed a window close.
// Playing: the controls come from the record and the end request is handed in the
// record's last pass; the inner table's events are drained, and its Escape or close
// only marks the playback as stopped (runStopRequested).
//
// Nothing here allocates: the record is static and every answer fixed storage.
// A driver calls beginRunPass() before each passWork() and endRunPassWork() after it.
#ifndef QUARVIX_RUNS_RUN_PLATFORM_H
#define QUARVIX_RUNS_RUN_PLATFORM_H

#include "runs/run_record.h"
#include "shell/platform.h"

// The one record: what is being recorded, or what is played.
extern RunRecord runRecord;

// Clears runRecord and puts the recording table into `platform`, wrapping inner.
void startRecording(const Platform& inner);

// Puts the playing table into `platform`, answering from runRecord, wrapping inner
// (whose clock paces, whose flips show and whose delay waits).
void startPlaying(const Platform& inner);

// The next pass begins: its slot and its controls. Before passWork().
void beginRunPass();

// The pass's work is over: the inner clock answers until the next beginRunPass().
void endRunPassWork();

// Passes begun so far (the current one included).
Uint32 runPassesBegun();

// Playing: true once every pass of the record has begun.
bool runPlaybackDone();

// Playing: the inner table has handed Escape or a window close.
bool runStopRequested();

// Recording: ends runRecord with how, score and lives (-1 and 0 when play was never
// reached) over the passes begun.
void finishRecording(RunEndKind how, Sint32 score, Sint32 lives);

// The end of the run the game has just played, as the record would hold it: the
// passes begun, and the ship's score and lives when there is a ship.
RunEnd endSeen(RunEndKind how);

// True when seen is the record's end: passes, score, lives and how all equal.
bool endMatchesRecord(const RunEnd& seen);

#endif
