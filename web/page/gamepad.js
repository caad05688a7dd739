// Gamepads through the browser's Gamepad API, read once an animation frame while
// one is connected: the d-pad or the left stick (past a dead zone) holds the arrow
// keys, the bottom face button holds space, Back / Select holds Escape. Buttons as
// the standard mapping numbers them. Once a run has ended, the bottom button plays
// again, so a pad player needs no other device. The bar names the pad's controls
// only while one is connected. The button numbers and the dead zone are those of the
// controls table in docs/controls.md, which the desktop's mapping follows too.
'use strict';
(function () {
  // How far the stick must lean on an axis (of -1 to 1) before it steers: worn
  // sticks rest off centre.
  const DEAD_ZONE = 0.3;
  const FACE_BOTTOM = 0;
  const BACK = 8;
  const DPAD_UP = 12;
  const DPAD_DOWN = 13;
  const DPAD_LEFT = 14;
  const DPAD_RIGHT = 15;
  const help = document.getElementById('pad-help');
  const again = document.getElementById('again');
  const held = { left: false, right: false, up: false, down: false, space: false, escape: false };
  let polling = false;
  let againPress = false;  // the bottom button's press that asked to play again, until let go

  function pads() {
    if (!navigator.getGamepads) return [];
    return Array.from(navigator.getGamepads() || []).filter((p) => p && p.connected !== false);
  }

  function set(control, on) {
    if (held[control] === on) return;
    held[control] = on;
    window.quarvixInput.hold('pad', control, on);
  }

  function poll() {
    const now = { left: false, right: false, up: false, down: false, space: false, escape: false };
    const connected = pads();
    for (const pad of connected) {
      const pressed = (i) => Boolean(pad.buttons[i] && pad.buttons[i].pressed);
      const x = pad.axes[0] || 0;
      const y = pad.axes[1] || 0;
      now.left = now.left || pressed(DPAD_LEFT) || x < -DEAD_ZONE;
      now.right = now.right || pressed(DPAD_RIGHT) || x > DEAD_ZONE;
      now.up = now.up || pressed(DPAD_UP) || y < -DEAD_ZONE;
      now.down = now.down || pressed(DPAD_DOWN) || y > DEAD_ZONE;
      now.space = now.space || pressed(FACE_BOTTOM);
      now.escape = now.escape || pressed(BACK);
    }
    // That press is not also the new run's first: it would leave the title at once.
    if (now.space && !held.space && !againPress && !again.hidden) {
      againPress = true;
      again.click();
    }
    if (!now.space) againPress = false;
    now.space = now.space && !againPress;
    for (const control of Object.keys(now)) set(control, now[control]);
    help.hidden = connected.length === 0;
    polling = connected.length > 0;
    if (polling) requestAnimationFrame(poll);
  }

  function start() {
    if (!polling) {
      polling = true;
      requestAnimationFrame(poll);
    }
  }

  window.addEventListener('gamepadconnected', start);
  // The last poll after a disconnection lets go of whatever the pad held.
  window.addEventListener('gamepaddisconnected', start);
  // A pad connected before the page loaded is reported once it is used.
  if (pads().length > 0) start();
})();
