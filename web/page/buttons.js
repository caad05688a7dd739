// The page's buttons. Fire / Start, Screenshot and Quit hold the game's space, F5 and
// Escape: by pointer (finger or mouse) from press to release, wherever the pointer
// goes meanwhile (a press too short for a pass is latched by quarvixInput); by
// keyboard, Enter or Space on the focused button presses the key once, as a button
// does (web/page/input.js leaves those keys to a focused button). Full screen goes
// full screen (on a phone it also asks to turn it on its side); "Play again" starts
// the next run. No browser menu opens over the game or the pad (a right click, a long
// press): the right button is the game's to ignore.
//   pageButtons.attach(playAgain)
'use strict';
const pageButtons = (() => {
  const input = window.quarvixInput;

  function holdingButton(id, control) {
    const button = document.getElementById(id);
    const pressed = new Set();  // pointer ids pressing it
    function release(event) {
      if (!pressed.delete(event.pointerId)) return;
      if (pressed.size === 0) input.hold('buttons', control, false);
    }
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      // Keeps the focus where it was, so that space keeps reaching the game.
      event.preventDefault();
      try {
        button.setPointerCapture(event.pointerId);
      } catch (e) {
        // The pointer has gone already; its release comes anyway.
      }
      pressed.add(event.pointerId);
      input.hold('buttons', control, true);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
    // A click with no pointer behind it (detail 0) is the keyboard's: one press of
    // the key, which the input latches for the next pass. A pointer's click follows
    // the press above and adds nothing.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0 || !input.isPlaying) return;
      input.hold('buttons', control, true);
      input.hold('buttons', control, false);
    });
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

  function attachFullScreen() {
    const fullscreen = document.getElementById('fullscreen');
    // iPhones' browsers offer full screen to videos only.
    fullscreen.hidden = !document.fullscreenEnabled;
    fullscreen.addEventListener('click', () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        document.documentElement.requestFullscreen().then(() => {
          // Looked up now: the display may have put a fresh canvas in its place.
          document.getElementById('screen').focus();
          turnPhone();
        }, () => {});
      }
    });
  }

  // Enter and Space on a focused button press it, also in a document that has lost
  // the window's focus while its element keeps it: headless Firefox leaves the page
  // so once Tab has gone past its end into the browser's own controls, and then
  // presses no button by key (Escape, which the page hears itself, still works).
  // Where the document has the focus the browser presses the button as ever.
  function keysPressButtons() {
    const key = (event) => (event.key === 'Enter' || event.key === ' ') && !event.ctrlKey && !event.altKey &&
      !event.metaKey && event.target instanceof HTMLButtonElement && !document.hasFocus();
    window.addEventListener('keydown', (event) => {
      if (!key(event)) return;
      event.preventDefault();
      if (event.key === 'Enter' && !event.repeat) event.target.click();
    });
    window.addEventListener('keyup', (event) => {
      if (!key(event) || event.key !== ' ') return;
      event.preventDefault();
      event.target.click();
    });
  }

  return Object.freeze({
    attach(playAgain) {
      keysPressButtons();
      holdingButton('fire', 'space');
      holdingButton('snap', 'f5');
      holdingButton('quit', 'escape');
      attachFullScreen();
      document.getElementById('again').addEventListener('click', playAgain);
      for (const id of ['stage', 'pad']) {
        document.getElementById(id).addEventListener('contextmenu', (event) => event.preventDefault());
      }
    },
  });
})();
