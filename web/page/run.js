// The runs of the game, one at a time: each a fresh instance of the engine, with its
// own heap and file system and the pictures written into it before main starts.
// Starting a run ends the one still alive; a run that fails is stopped before the
// page hears of it, so the page never says "failed" over a run that goes on. The
// game's printed lines are kept for the page's message, not sent to the console;
// its start, end, screenshots and failures go to the page's handlers, and so does
// its record (web/port/web_runs.h):
//   gameRun.start(site, { running(), ended(status, score, lives, said),
//     failed(text), screenshot(bytes), recorded(bytes, text), refused(text, name),
//     watched(same, seen, mismatch) }, watch)  -> the run (Emscripten's Module)
// watch: null for a run the player plays (and is recorded), or the run to watch,
// { bytes, link } (link: the bytes are a link's text rather than a run file's).
// With window.quarvixHashFlips true (the tests'), run.flipHashes gets every flip's
// frame hash.
//   gameRun.stop()           ends the live run where it stands; false when none
//   gameRun.live()           the live run, or null
//   gameRun.fail(text)       stops the live run, then tells its failed handler
'use strict';
const gameRun = (() => {
  // The run alive now: from its start until its end is told, it fails or it is stopped.
  let live = null;

  // Emscripten's exit: the one thing its quit hook gets that is not an error.
  const isExit = (thrown) => thrown !== null && typeof thrown === 'object' && thrown.name === 'ExitStatus';

  function stop() {
    const run = live;
    if (!run) return false;
    live = null;
    run.stopped = true;
    clearTimeout(run.endTimer);
    try {
      if (run.module._quarvixStop) run.module._quarvixStop();
    } catch (e) {
      // An instance that has aborted refuses; it runs nothing any more either.
    }
    // Also for an instance that never got as far as saying it plays.
    window.quarvixInput.playing(false);
    return true;
  }

  function fail(run, text) {
    if (run.stopped) return;
    stop();
    run.on.failed(text);
  }

  function hooks(run, site, on) {
    const output = [];  // every line the game printed, stdout and stderr alike
    const said = () => output.filter((l) => l.trim() !== '').join('\n');
    return {
      canvas: document.getElementById('screen'),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(site.wasm, imports).then((instance) => {
          if (run.stopped) return;
          try {
            receive(instance, site.wasm);
          } catch (e) {
            fail(run, 'The game could not run: ' + e);
          }
        }, (e) => fail(run, 'The game could not run: ' + e));
        return {};
      },
      preRun: [() => {
        run.module.FS.mkdir('/images');
        for (const [name, bytes] of site.pictures) run.module.FS.writeFile('/images/' + name, bytes);
      }],
      print: (line) => { output.push(line); },
      printErr: (line) => { output.push(line); },
      onRuntimeInitialized: () => { if (!run.stopped) on.running(); },
      // Every exit of the game passes here first (see web/port/web_main.cpp), and so
      // does every error thrown in the game's own code: Emscripten hands those over
      // as status 1 with the error, after which the game's state is anything.
      quit: (status, thrown) => {
        if (!isExit(thrown)) {
          fail(run, 'The game stopped: ' + (thrown && thrown.message ? thrown.message : String(thrown)) +
            (said() ? '\n' + said() : ''));
          return;
        }
        if (!run.stopped) run.module._quarvixExited(status);
        throw thrown;
      },
      // score and lives are the ship's at the end; score -1 when play never began.
      // The page keeps the last frame for delayMs (the game's pause at game over).
      onRunEnded: (status, delayMs, score, lives) => {
        if (run.stopped) return;
        run.endTimer = setTimeout(() => {
          if (live !== run) return;
          live = null;
          run.stopped = true;
          on.ended(status, score, lives, said());
        }, delayMs);
      },
      onScreenshot: (bytes) => { if (!run.stopped) on.screenshot(bytes); },
      onAbort: (what) => fail(run, 'The game could not run: ' + what),
      onRunRecorded: (bytes, text) => { if (!run.stopped) on.recorded(bytes, text); },
      onPlaybackRefused: (text, name) => {
        if (run.stopped) return;
        stop();
        on.refused(text, name);
      },
      onPlaybackEnded: (same, seen, mismatch) => { if (!run.stopped) on.watched(same, seen, mismatch); },
    };
  }

  function start(site, on, watch) {
    stop();
    const run = { module: null, on, stopped: false, endTimer: 0 };
    // The factory hands back the instance only once it has started; the hooks above
    // need it earlier, and the config object is that instance.
    run.module = hooks(run, site, on);
    if (watch) run.module.quarvixPlayback = watch;
    if (window.quarvixHashFlips === true) {
      run.module.flipHashes = [];
      run.module.onFlipHash = (hash) => run.module.flipHashes.push(hash);
    }
    live = run;
    try {
      // Its promise fails with any failure, which the hooks have told already.
      Promise.resolve(site.factory(run.module)).catch(() => {});
    } catch (e) {
      fail(run, 'The game could not run: ' + e);
    }
    return run.module;
  }

  return Object.freeze({
    start,
    stop,
    live: () => (live ? live.module : null),
    fail: (text) => { if (live) fail(live, text); },
  });
})();
