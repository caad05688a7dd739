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

  function startRun(site) {
    pageStatus.loading('Loading…');
    const run = gameRun.start(site, {
      running: () => {
        pageStatus.running();
        document.getElementById('screen').focus();
        site.keep();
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
    gameRun.stop();
    pageStatus.loading('Loading…');
    fetchSite().then(startRun, (e) => pageStatus.failed('The game could not load: ' + e.message, 'Load again'));
  }

  // Whether an uncaught error may be the game's: its own script threw it, or the
  // browser hides where it came from (another origin's script: "Script error.", no
  // file). An error of any other script (the page's, an extension's) leaves the game
  // playing; a rejected promise is never the game's (its hooks catch its own).
  function maybeTheGames(event) {
    return !event.filename || engineScript.isSource(event.filename);
  }

  pageButtons.attach(playAgain);
  window.addEventListener('error', (event) => {
    if (gameRun.live() && maybeTheGames(event)) gameRun.fail('The game stopped: ' + event.message);
  });
  playAgain();
})();
