// The pointer lock: a click on the picture during a run locks the pointer, so that
// mouse motion steers as on the desktop; the end of a run lets it go, so that the
// mouse reaches "Play again". Browsers may refuse the lock (Firefox does in some
// states; some by promise, some by event): the mouse then steers by its unlocked
// motion.
'use strict';
const pointerLock = (() => {
  const canvas = document.getElementById('screen');

  function lock() {
    try {
      const asked = canvas.requestPointerLock();
      if (asked && typeof asked.catch === 'function') asked.catch(() => {});
    } catch (e) {
      // Refused at once: as above.
    }
  }

  canvas.addEventListener('click', () => {
    if (pageStatus.now() === PageState.RUNNING && !document.pointerLockElement) lock();
  });

  return Object.freeze({
    release() {
      if (document.pointerLockElement) document.exitPointerLock();
    },
  });
})();
