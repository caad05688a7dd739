// The pointer lock: a click on the picture during a run locks the pointer, so that
// mouse motion steers as on the desktop; the end of a run lets it go, so that the
// mouse reaches "Play again". Browsers may refuse the lock (Firefox does in some
// states; some by promise, some by event): the mouse then steers by its unlocked
// motion. The canvas is looked up each time, and its clicks heard on the stage
// around it: the display may put a fresh canvas in its place.
'use strict';
const pointerLock = (() => {
  function lock(canvas) {
    try {
      const asked = canvas.requestPointerLock();
      if (asked && typeof asked.catch === 'function') asked.catch(() => {});
    } catch (e) {
      // Refused at once: as above.
    }
  }

  document.getElementById('stage').addEventListener('click', (event) => {
    const canvas = document.getElementById('screen');
    if (event.target === canvas && pageStatus.now() === PageState.RUNNING && !document.pointerLockElement) {
      lock(canvas);
    }
  });

  return Object.freeze({
    release() {
      if (document.pointerLockElement) document.exitPointerLock();
    },
  });
})();
