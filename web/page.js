// The page around the game: loads the pictures into the game's file system, shows
// the loading state and fatal messages, offers F5's screenshots as downloads, locks
// the pointer on a click, goes full screen, says how a run ended and with what
// score, and offers another run after the end.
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

  // Each picture that the server has is written under images/; one it lacks is left
  // out, and the game says which is missing as on the desktop.
  function loadPictures() {
    Module.addRunDependency('pictures');
    Module.FS.mkdir('/images');
    Promise.all(pictures.map((name) =>
      fetch('images/' + name + '.bmp').then((response) => response.ok ? response.arrayBuffer() : null)
        .catch(() => null)
        .then((bytes) => {
          if (bytes) Module.FS.writeFile('/images/' + name + '.bmp', new Uint8Array(bytes));
        })))
      .then(() => Module.removeRunDependency('pictures'));
  }

  window.Module = {
    canvas: canvas,
    preRun: [loadPictures],
    print: (line) => { output.push(line); console.log(line); },
    printErr: (line) => { output.push(line); console.warn(line); },
    onRuntimeInitialized: () => {
      document.body.dataset.state = 'running';
      message.textContent = '';
      overlay.hidden = true;
      canvas.focus();
    },
    // Every exit of the game passes here first (see web/web_main.cpp).
    quit: (status, toThrow) => {
      Module._quarvixExited(status);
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

  document.body.dataset.state = 'loading';
  canvas.addEventListener('click', () => {
    if (document.body.dataset.state === 'running' && !document.pointerLockElement) {
      lockPointer();
    }
  });
  // No browser menu over the game: the right button is the game's to ignore.
  document.getElementById('stage').addEventListener('contextmenu', (event) => event.preventDefault());
  again.addEventListener('click', () => location.reload());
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
})();
