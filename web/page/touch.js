// The page's touch controls. A finger anywhere on the picture, on the black around
// it or on the pad holds the fire button (which also leaves the title) and steers
// by its motion, as the mouse does on the desktop (the bar's buttons are
// web/page/buttons.js's). Everything goes through window.quarvixInput
// (web/page/input.js, loaded before this), which latches presses too short for the
// game's pass to see and keeps the fractions of a pixel of motion. The first touch
// marks the body data-touched, which shows the touch pad also where the main
// pointer is not a finger.
'use strict';
(function () {
  const input = window.quarvixInput;
  const fingers = new Map();  // touch identifier -> its last clientX, clientY

  // Display pixels per CSS pixel: the pad moves at the picture's own scale. The
  // canvas is looked up each time: the display may have put a fresh one in its place.
  function scale() {
    const canvas = document.getElementById('screen');
    const width = canvas.getBoundingClientRect().width;
    return width > 0 ? canvas.width / width : 1;
  }

  // Buttons and links inside the touch surface (Play again) keep their own taps.
  function ownTap(event) {
    return event.target instanceof Element && event.target.closest('button, a') !== null;
  }

  function touchStart(event) {
    if (ownTap(event)) return;
    // No scrolling, zooming, text selection or emulated mouse events.
    event.preventDefault();
    document.body.dataset.touched = '';
    for (const t of event.changedTouches) fingers.set(t.identifier, { x: t.clientX, y: t.clientY });
    input.hold('touch', 'button', true);
  }

  function touchMove(event) {
    let dx = 0;
    let dy = 0;
    for (const t of event.changedTouches) {
      const last = fingers.get(t.identifier);
      if (!last) continue;
      dx += t.clientX - last.x;
      dy += t.clientY - last.y;
      last.x = t.clientX;
      last.y = t.clientY;
    }
    if (fingers.size === 0) return;
    event.preventDefault();
    const s = scale();
    if (dx !== 0 || dy !== 0) input.move(dx * s, dy * s);
  }

  function touchEnd(event) {
    let known = false;
    for (const t of event.changedTouches) known = fingers.delete(t.identifier) || known;
    if (!known) return;
    event.preventDefault();
    if (fingers.size === 0) input.hold('touch', 'button', false);
  }

  // Which came last, a finger or a key: the focus ring is for keys (quarvix.css).
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') document.body.dataset.input = 'touch';
  }, true);
  window.addEventListener('keydown', () => { document.body.dataset.input = 'keys'; }, true);

  for (const surface of [document.getElementById('stage'), document.getElementById('pad')]) {
    surface.addEventListener('touchstart', touchStart, { passive: false });
    surface.addEventListener('touchmove', touchMove, { passive: false });
    surface.addEventListener('touchend', touchEnd, { passive: false });
    surface.addEventListener('touchcancel', touchEnd, { passive: false });
  }
})();
