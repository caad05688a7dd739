// The bar's buttons while a recorded run plays: Pause (and on), Twice the speed (and
// back), From the start, and Play yourself; Escape stops watching, as it ends a run
// being played. A hidden page pauses the run: it waits for the player on their
// return rather than go on unseen.
//   watchBar.attach({ restart(), playYourself(), stop() })
//   watchBar.show(run)   a watched run has started: the buttons, unpressed
//   watchBar.hide()
'use strict';
const watchBar = (() => {
  const bar = document.getElementById('watch-buttons');
  const help = document.getElementById('watch-help');
  const pause = document.getElementById('pause');
  const speed = document.getElementById('speed');
  let run = null;
  let paused = false;
  let fast = false;

  function apply() {
    pause.textContent = paused ? 'Go on' : 'Pause';
    pause.setAttribute('aria-pressed', String(paused));
    speed.textContent = fast ? 'Normal speed' : 'Twice the speed';
    speed.setAttribute('aria-pressed', String(fast));
    if (run) run._quarvixWatchAt(paused ? 1 : 0, fast ? 2 : 1);
  }

  return Object.freeze({
    attach(on) {
      pause.addEventListener('click', () => { paused = !paused; apply(); });
      speed.addEventListener('click', () => { fast = !fast; apply(); });
      document.getElementById('restart').addEventListener('click', on.restart);
      document.getElementById('yourself').addEventListener('click', on.playYourself);
      document.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape' || !run || event.ctrlKey || event.altKey || event.metaKey) return;
        event.preventDefault();
        on.stop();
      });
      document.addEventListener('visibilitychange', () => {
        if (document.hidden && run && !paused) {
          paused = true;
          apply();
        }
      });
    },
    show(watched) {
      run = watched;
      paused = false;
      fast = false;
      apply();
      bar.hidden = false;
      help.hidden = false;
      pause.focus();
    },
    hide() {
      run = null;
      bar.hidden = true;
      help.hidden = true;
    },
  });
})();
