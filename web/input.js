// STAND-IN for the page's input state until the real one lands: the contract
// (quarvixInput.hold, quarvixInput.move) turned into DOM events that the browser
// SDL reads. Releases wait 50 ms, a crude latch.
'use strict';
(function () {
  const keyCodes = { left: 37, up: 38, right: 39, down: 40, space: 32, escape: 27, f5: 116 };
  const holders = {};  // control -> Set of sources holding it
  let x = 100;  // a made-up pointer position in CSS pixels, for motion
  let y = 100;

  function press(source, control, held) {
    const set = holders[control] || (holders[control] = new Set());
    const was = set.size > 0;
    if (held) set.add(source); else set.delete(source);
    const now = set.size > 0;
    if (was === now) return;
    const canvas = document.getElementById('screen');
    if (control === 'button') {
      canvas.dispatchEvent(new MouseEvent(now ? 'mousedown' : 'mouseup', { button: 0, clientX: x, clientY: y }));
    } else {
      document.dispatchEvent(new KeyboardEvent(now ? 'keydown' : 'keyup', { keyCode: keyCodes[control] }));
    }
  }

  window.quarvixInput = {
    hold(source, control, held) {
      if (held) press(source, control, true);
      else setTimeout(() => press(source, control, false), 50);
    },
    move(dx, dy) {
      const canvas = document.getElementById('screen');
      const rect = canvas.getBoundingClientRect();
      const mx = dx * rect.width / 640;
      const my = dy * rect.height / 480;
      x += mx;
      y += my;
      canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: x, clientY: y, movementX: mx, movementY: my }));
    },
  };
})();
