// The page around the game: fetches the site once, starts each run as a fresh
// instance of the game with the pictures in its file system, shows the loading state
// and fatal messages, offers F5's screenshots as downloads, locks the pointer on a
// click, goes full screen, says how a run ended and with what score, and offers
// another run after the end without a reload.
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  const shotLink = document.getElementById('shot');
  const output = [];  // every line the game printed, stdout and stderr alike
  const pictures = ['splash', 'nums', 'score', 'lives', 'ship', 'bullet1', 'bullet2',
    'bullet3', 'bullet4', 'enemy', 'destructions'];
  let shotUrl = null;

  function show(text) {
    message.textContent = text;
    overlay.hidden = false;
  }

  // Status 0 ends a run in two ways: the last life lost, or the player's Escape.
  function endText(score, lives) {
    if (score < 0) return 'You quit.';
    return (lives <= 0 ? 'Game over.' : 'You quit.') + ' Score ' + score + '.';
  }

  // Browsers may refuse the lock (Firefox does in some states, some by promise,
  // some by event); the mouse then steers by its unlocked motion.
  function lockPointer() {
    try {
      const asked = canvas.requestPointerLock();
      if (asked && typeof asked.catch === 'function') asked.catch(() => {});
    } catch (e) {
      // Refused at once: as above.
    }
  }

  // Phones play the game on their side; only some browsers let a page turn them.
  function turnPhone() {
    const phone = matchMedia('(pointer: coarse)').matches && Math.min(screen.width, screen.height) < 600;
    if (!phone || !screen.orientation || !screen.orientation.lock) return;
    try {
      screen.orientation.lock('landscape').catch(() => {});
    } catch (e) {
      // Not allowed here.
    }
  }

  function fail(text) {
    document.body.dataset.state = 'failed';
    show(text);
    again.hidden = false;
  }

  // The site's files, fetched once for every run of this page: each picture's bytes
  // (null for one the server lacks: the game then says which is missing, as on the
  // desktop) and the game's compiled WebAssembly.
  let fetched = null;
  function fetchSite() {
    if (!fetched) {
      fetched = Promise.all([
        Promise.all(pictures.map((name) => fetch('images/' + name + '.bmp')
          .then((response) => response.ok ? response.arrayBuffer() : null)
          .catch(() => null)
          .then((bytes) => [name, bytes && new Uint8Array(bytes)]))),
        fetch('quarvix.wasm').then((response) => {
          if (!response.ok) throw new Error('quarvix.wasm: ' + response.status);
          return response.arrayBuffer();
        }).then((bytes) => WebAssembly.compile(bytes)),
      ]).then(([files, wasm]) => ({ files, wasm }));
    }
    return fetched;
  }

  // One run of the game: a fresh instance of the module, its own file system and
  // heap, with the pictures written into it before main starts.
  function startRun(site) {
    output.length = 0;
    document.body.dataset.state = 'loading';
    let run = null;
    const config = {
      canvas: canvas,
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(site.wasm, imports).then((instance) => receive(instance, site.wasm),
          (e) => fail('The game could not run: ' + e));
        return {};
      },
      preRun: [() => {
        run.FS.mkdir('/images');
        for (const [name, bytes] of site.files) {
          if (bytes) run.FS.writeFile('/images/' + name + '.bmp', bytes);
        }
      }],
      print: (line) => { output.push(line); console.log(line); },
      printErr: (line) => { output.push(line); console.warn(line); },
      onRuntimeInitialized: () => {
        document.body.dataset.state = 'running';
        message.textContent = '';
        overlay.hidden = true;
        again.hidden = true;
        canvas.focus();
      },
      // Every exit of the game passes here first (see web/web_main.cpp).
      quit: (status, toThrow) => {
        run._quarvixExited(status);
        throw toThrow;
      },
      // score and lives are the ship's at the end; score -1 when play never began.
      onRunEnded: (status, delayMs, score, lives) => {
        setTimeout(() => {
          if (document.pointerLockElement) document.exitPointerLock();
          const said = output.filter((line) => line.trim() !== '').join('\n');
          if (status !== 0) {
            fail(said || 'The game stopped with status ' + status + '.');
            return;
          }
          document.body.dataset.state = 'ended';
          show(endText(score, lives));
          again.hidden = false;
          again.focus();
        }, delayMs);
      },
      onScreenshot: (bytes) => {
        if (shotUrl) URL.revokeObjectURL(shotUrl);
        shotUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/bmp' }));
        shotLink.href = shotUrl;
        shotLink.hidden = false;
        shotLink.click();
        document.body.dataset.screenshots = String(Number(document.body.dataset.screenshots || 0) + 1);
      },
      onAbort: (what) => fail('The game could not run: ' + what),
    };
    // The factory hands back the instance only once it has started; the hooks above
    // need it earlier, and the config object is that instance.
    run = config;
    window.quarvixRun = run;  // the current run, for the page tests and the console
    createQuarvix(config);
  }

  // The game's script follows this one; the site's files are fetched meanwhile.
  const scriptsRead = new Promise((resolve) => document.addEventListener('DOMContentLoaded', resolve));

  function playAgain() {
    show('Loading…');
    again.hidden = true;
    Promise.all([fetchSite(), scriptsRead]).then(([site]) => startRun(site),
      (e) => fail('The game could not load: ' + e.message));
  }

  document.body.dataset.state = 'loading';
  canvas.addEventListener('click', () => {
    if (document.body.dataset.state === 'running' && !document.pointerLockElement) {
      lockPointer();
    }
  });
  // No browser menu over the game: the right button is the game's to ignore.
  document.getElementById('stage').addEventListener('contextmenu', (event) => event.preventDefault());
  again.addEventListener('click', playAgain);
  const fullscreen = document.getElementById('fullscreen');
  // iPhones' browsers offer full screen to videos only.
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().then(() => {
        canvas.focus();
        turnPhone();
      }, () => {});
    }
  });
  window.addEventListener('error', (event) => fail(String(event.message)));
  playAgain();
})();
