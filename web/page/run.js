// One run of the game: a fresh instance of the engine, with its own heap and file
// system and the pictures written into it before main starts. The game's printed
// lines are kept for the page's message; its start, end, screenshots and failures
// go to the page's handlers, and so does its record (web/port/web_runs.h):
//   gameRun.start(site, { running(), ended(status, score, lives, said),
//     failed(text), screenshot(bytes), recorded(bytes, text), refused(text, name),
//     watched(same, seen, mismatch) }, watch)  -> the run (Emscripten's Module)
// watch: null for a run the player plays (and is recorded), or the run to watch,
// { bytes, link } (link: the bytes are a link's text rather than a run file's).
// With window.quarvixHashFlips true (the tests'), run.flipHashes gets every flip's
// frame hash.
'use strict';
const gameRun = Object.freeze({
  start(site, on, watch) {
    const output = [];  // every line the game printed, stdout and stderr alike
    let run = null;
    const config = {
      canvas: document.getElementById('screen'),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(site.wasm, imports).then((instance) => receive(instance, site.wasm),
          (e) => on.failed('The game could not run: ' + e));
        return {};
      },
      preRun: [() => {
        run.FS.mkdir('/images');
        for (const [name, bytes] of site.pictures) run.FS.writeFile('/images/' + name, bytes);
      }],
      print: (line) => { output.push(line); console.log(line); },
      printErr: (line) => { output.push(line); console.warn(line); },
      onRuntimeInitialized: () => on.running(),
      // Every exit of the game passes here first (see web/port/web_main.cpp).
      quit: (status, toThrow) => {
        run._quarvixExited(status);
        throw toThrow;
      },
      // score and lives are the ship's at the end; score -1 when play never began.
      // The page keeps the last frame for delayMs (the game's pause at game over).
      onRunEnded: (status, delayMs, score, lives) => {
        setTimeout(() => on.ended(status, score, lives, output.filter((l) => l.trim() !== '').join('\n')), delayMs);
      },
      onScreenshot: (bytes) => on.screenshot(bytes),
      onAbort: (what) => on.failed('The game could not run: ' + what),
      onRunRecorded: (bytes, text) => on.recorded(bytes, text),
      onPlaybackRefused: (text, name) => on.refused(text, name),
      onPlaybackEnded: (same, seen, mismatch) => on.watched(same, seen, mismatch),
    };
    if (watch) config.quarvixPlayback = watch;
    if (window.quarvixHashFlips === true) {
      config.flipHashes = [];
      config.onFlipHash = (hash) => config.flipHashes.push(hash);
    }
    // The factory hands back the instance only once it has started; the hooks above
    // need it earlier, and the config object is that instance.
    run = config;
    site.factory(config);
    return run;
  },
});
