// The page's side of recorded runs: every run the player plays is recorded, and an
// instance the page starts with a run to watch plays that run instead. What the page
// hands in and what it is told back go through the instance's Module (run.js).
#ifndef QUARVIX_WEB_PORT_WEB_RUNS_H
#define QUARVIX_WEB_PORT_WEB_RUNS_H

#include "runs/run_record.h"
#include "shell/platform.h"

// Puts the recording or the playing table into `platform`, around inner: playing when
// the page handed the instance a run (Module.quarvixPlayback), recording otherwise.
// False when the handed run can't be played; the page has then been told why
// (Module.onPlaybackRefused) and the instance must not start the game.
bool startPageRun(const Platform& inner);

// True when this instance plays a run rather than records one.
bool watchingRun();

// A recorded run has ended as how says, with the ship's score and lives (-1 and 0
// when play was never reached): hands the page the record as bytes and as link text
// (Module.onRunRecorded). A watched run's end instead is compared with the record's
// and the page told whether they agree (Module.onPlaybackEnded).
void tellRunEnded(RunEndKind how, int score, int lives);

#endif
