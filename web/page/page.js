// The page around the game: fetches the site once (the pack, unpacked and checked),
// starts each run as a fresh instance of the game, says how a run ended and with
// what score, offers F5's screenshots as downloads, and offers another run after
// the end without a reload.
//
// The tests' switch: when window.quarvixTestHooks is true before this script runs,
// the page also shows the tests what they follow: window.quarvixRun is the current
// run (its pass count, status and per-pass hook, see web/port/web_main.cpp), and the
// body's data-screenshots counts the screenshots offered. Nothing else reads it.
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
        const files = tarReader.read(await packDownload.tarOf(pack, url), url);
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

  // Calls then() at the animation frame after the one that showed the run's first
  // drawn frame, unless the run has stopped by then: what comes after it (the
  // service worker and its copy of the site) is never part of the wait for the title.
  function afterFirstFrame(run, then) {
    const look = () => {
      if (pageStatus.now() !== PageState.RUNNING) return;
      if (run.quarvixDraws > 0) requestAnimationFrame(then);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }

  function startRun(site) {
    pageStatus.loading('Loading…');
    const run = gameRun.start(site, {
      running: () => {
        pageStatus.running();
        document.getElementById('screen').focus();
        afterFirstFrame(run, site.keep);
      },
      ended: (status, score, lives, said) => {
        pointerLock.release();
        if (status !== 0) pageStatus.failed(said || 'The game stopped with status ' + status + '.');
        else pageStatus.ended(endText(score, lives));
      },
      failed: pageStatus.failed,
      screenshot: offerScreenshot,
    });
    if (testHooks) window.quarvixRun = run;
  }

  function playAgain() {
    pageStatus.loading('Loading…');
    fetchSite().then(startRun, (e) => pageStatus.failed('The game could not load: ' + e.message));
  }

  pageButtons.attach(playAgain);
  window.addEventListener('error', (event) => pageStatus.failed(String(event.message)));
  playAgain();
})();
