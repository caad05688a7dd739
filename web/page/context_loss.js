// What the player sees while the canvas's WebGL context is lost: a browser may paint
// the lost canvas as a broken-image box, a bright one, until the context comes back
// or the display goes on in 2D on a fresh canvas (web/port/page_display.js, which
// keeps the run going meanwhile). The stage is marked data-lost for that time, and
// the style sheet shows black there instead.
'use strict';
(function () {
  const stage = document.getElementById('stage');
  // The context's events don't bubble; the stage hears them on their way down.
  stage.addEventListener('webglcontextlost', () => { stage.dataset.lost = ''; }, true);
  stage.addEventListener('webglcontextrestored', () => { delete stage.dataset.lost; }, true);
  // A fresh canvas in the old one's place has a context of its own.
  new MutationObserver(() => { delete stage.dataset.lost; }).observe(stage, { childList: true });
})();
