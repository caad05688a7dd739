// STAND-IN for the page's input state until the real one lands: the contract
// (quarvixInput.hold, quarvixInput.move) fed into the browser SDL's own event queue.
// No latch here.
'use strict';
(function () {
  const keyCodes = { left: 37, up: 38, right: 39, down: 40, space: 32, escape: 27, f5: 116 };
  const holders = {};  // control -> Set of sources holding it
  let x = 100;  // a made-up pointer position in CSS pixels, for motion
  let y = 100;

  function queue(event) {
    if (typeof SDL !== 'undefined' && SDL.events) SDL.events.push(event);
  }

  window.quarvixInput = {
    hold(source, control, held) {
      // Crude stand-in latch: a release waits out more than a pass.
      if (!held) {
        setTimeout(() => this.release(source, control), 50);
        return;
      }
      this.press(source, control, true);
    },
    release(source, control) {
      this.press(source, control, false);
    },
    press(source, control, held) {
      const set = holders[control] || (holders[control] = new Set());
      const was = set.size > 0;
      if (held) set.add(source); else set.delete(source);
      const now = set.size > 0;
      if (was === now) return;
      if (control === 'button') {
        queue({ type: now ? 'mousedown' : 'mouseup', button: 0, pageX: x, pageY: y, movementX: 0, movementY: 0 });
      } else {
        queue({ type: now ? 'keydown' : 'keyup', keyCode: keyCodes[control] });
      }
    },
    move(dx, dy) {
      const rect = document.getElementById('screen').getBoundingClientRect();
      const mx = dx * rect.width / 640;
      const my = dy * rect.height / 480;
      x += mx;
      y += my;
      queue({ type: 'mousemove', pageX: x, pageY: y, movementX: mx, movementY: my });
    },
  };
})();
