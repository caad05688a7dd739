// The page around the game: fetches the site once (the pack, unpacked and checked),
// starts each run as a fresh instance of the game, says how a run ended and with
// what score, offers F5's screenshots as downloads, and offers another run after
// the end without a reload. Every run is recorded: its end offers to watch it again,
// share it as a link or save it as a file; a link or a dropped run file plays the
// run it holds, then offers to play.
//
// The tests' switch: when window.quarvixTestHooks is true before this script runs,
// the page also shows the tests what they follow: window.quarvixRun is the current
// run (its pass count, status and per-pass hook, see web/port/web_main.cpp), the
// body's data-screenshots counts the screenshots offered, and its data-refused names
// the error of a run that could not be watched, and window.quarvixRecorded is the
// last run recorded ({ bytes, text }). Nothing else reads it.
'use strict';
(function () {
  const testHooks = window.quarvixTestHooks === true;
  const shotLink = document.getElementById('shot');
  let shotUrl = null;
  let screenshots = 0;

  // Status 0 ends a run in two ways: the last life lost, or the player's Escape.
  function endText(score, lives) {
    if (score < 0) return 'You quit.';
    return (lives <= 0 ? 'Game over.' : 'You quit.') + ' Score ' + score + '.';
  }

  // The site, fetched once for every run of this page: the game's factory, its
  // compiled WebAssembly and the pictures (a picture missing from the pack stays
  // missing, and the game says so as on the desktop).
  let fetched = null;
  function fetchSite() {
    if (!fetched) {
      fetched = (async () => {
        const url = packDownload.url();
        const pack = await packDownload.fetch(url, pageStatus.progress);
        const tar = await packDownload.tarOf(pack, url);
        await packDownload.check(tar, url);
        const files = tarReader.read(tar, url);
        const need = (name) => {
          if (!files.has(name)) throw new Error(name + ' is missing from ' + url);
          return files.get(name);
        };
        const factory = await engineScript.start(need('quarvix.js'));
        const wasm = await WebAssembly.compile(need('quarvix.wasm'));
        const pictures = [...files].filter(([name]) => name.startsWith('images/'))
          .map(([name, bytes]) => [name.slice('images/'.length), bytes]);
        let kept = false;
        const keep = () => {
          if (!kept) offlineCopy.keep(url, pack);
          kept = true;
        };
        return { factory, wasm, pictures, keep };
      })();
      // A failed load is tried again by "Play again".
      fetched.catch(() => { fetched = null; });
    }
    return fetched;
  }

  function offerScreenshot(bytes) {
    if (shotUrl) URL.revokeObjectURL(shotUrl);
    shotUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
    shotLink.href = shotUrl;
    shotLink.hidden = false;
    shotLink.click();
    screenshots++;
    if (testHooks) document.body.dataset.screenshots = String(screenshots);
  }

  // The end of a watched run: said as the player's own when it ended as it was
  // played, else the game's message naming both ends.
  function watchedText(result) {
    if (!result) return 'The run stopped before its end.';
    return result.same ? 'The run as it was played. ' + endText(result.seen.score, result.seen.lives) : result.mismatch;
  }

  let lastWatch = null;  // the run last watched or recorded, as a run to watch

  // The end's buttons beside the first (which plays): Watch again, and Share and
  // Save run for a run played here (also once it has been watched again).
  function showActions(watched) {
    if (watched) document.getElementById('again').textContent = 'Play yourself';
    const own = lastWatch !== null && lastWatch.record !== undefined;
    document.getElementById('watch').hidden = lastWatch === null;
    document.getElementById('share').hidden = !own;
    document.getElementById('save').hidden = !own;
  }

  function hideActions() {
    for (const id of ['watch', 'share', 'save', 'share-note', 'share-link']) document.getElementById(id).hidden = true;
  }

  // Calls then() at the animation frame after the one that showed the run's first
  // drawn frame, unless the run is over or another has begun by then: what comes
  // after it (the service worker and its copy of the site) is never part of the wait
  // for the title.
  function afterFirstFrame(run, then) {
    const look = () => {
      if (gameRun.live() !== run) return;
      if (run.quarvixDraws > 0) requestAnimationFrame(then);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }

  function startRun(site, watch) {
    hideActions();
    watchBar.hide();
    pageStatus.loading('Loading…');
    let recorded = null;
    let watched = null;
    const run = gameRun.start(site, {
      running: () => {
        if (watch) {
          pageStatus.watching();
          watchBar.show(run);
        } else {
          pageStatus.running();
          document.getElementById('screen').focus();
        }
        afterFirstFrame(run, site.keep);
      },
      ended: (status, score, lives, said) => {
        pointerLock.release();
        watchBar.hide();
        if (status !== 0) {
          pageStatus.failed(said || 'The game stopped with status ' + status + '.', watch ? 'Play yourself' : 'Play again');
          return;
        }
        if (recorded) {
          recorded.score = score;
          lastWatch = { bytes: recorded.bytes, link: false, record: recorded };
        }
        pageStatus.ended(watch ? watchedText(watched) : endText(score, lives));
        showActions(!!watch);
      },
      failed: (text) => {
        watchBar.hide();
        pageStatus.failed(text);
      },
      screenshot: offerScreenshot,
      recorded: (bytes, text) => {
        recorded = { bytes, text, score: -1 };
        if (testHooks) window.quarvixRecorded = recorded;
      },
      refused: (text, name) => {
        if (testHooks) document.body.dataset.refused = name;
        lastWatch = null;
        pageStatus.failed(text, 'Play yourself');
      },
      watched: (same, seen, mismatch) => { watched = { same, seen, mismatch }; },
    }, watch);
    if (watch) lastWatch = watch;
    if (testHooks) window.quarvixRun = run;
  }

  function stopWatching() {
    gameRun.stop();
    watchBar.hide();
    pageStatus.ended('You stopped watching the run.');
    showActions(true);
  }

  function start(watch) {
    gameRun.stop();
    pageStatus.loading('Loading…');
    fetchSite().then((site) => startRun(site, watch),
      (e) => pageStatus.failed('The game could not load: ' + e.message, 'Load again'));
  }

  function playAgain() {
    runFiles.forget();
    start(null);
  }

  function shareRun() {
    const record = lastWatch && lastWatch.record;
    if (!record) return;
    const link = runFiles.linkOf(record.text);
    const field = document.getElementById('share-link');
    field.value = link;
    field.hidden = false;
    field.select();
    const note = document.getElementById('share-note');
    runFiles.share(link).then((text) => {
      note.textContent = text;
      note.hidden = text === '';
    });
  }

  // Whether an uncaught error may be the game's: its own script threw it, or the
  // browser hides where it came from (another origin's script: "Script error.", no
  // file). An error of any other script (the page's, an extension's) leaves the game
  // playing; a rejected promise is never the game's (its hooks catch its own).
  function maybeTheGames(event) {
    return !event.filename || engineScript.isSource(event.filename);
  }

  pageButtons.attach(playAgain);
  watchBar.attach({ restart: () => start(lastWatch), playYourself: playAgain, stop: stopWatching });
  document.getElementById('watch').addEventListener('click', () => start(lastWatch));
  document.getElementById('share').addEventListener('click', shareRun);
  document.getElementById('save').addEventListener('click', () => {
    const record = lastWatch && lastWatch.record;
    if (record) runFiles.save(record.bytes, record.score);
  });
  runFiles.onDrop(start);
  runFiles.onOpened(start);
  window.addEventListener('error', (event) => {
    if (gameRun.live() && maybeTheGames(event)) gameRun.fail('The game stopped: ' + event.message);
  });
  start(runFiles.opened());
})();
