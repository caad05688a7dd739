// The page's input as the game reads it: which of its controls are held, by any
// source (keyboard, mouse, and whatever else calls hold()), the relative motion
// since the game last read it, and the key-down edges of Escape and F5. The game
// takes it once a pass (web/port/web_platform.cpp); nothing here waits for the game.
//
//   quarvixInput.hold(source, control, held)  control: 'left', 'right', 'up', 'down',
//       'space', 'escape', 'f5' or 'button' (the left mouse button). Held while any
//       source holds it; a press that begins and ends between two reads still counts
//       as held at the next read.
//   quarvixInput.move(dx, dy)   motion in display pixels, summed until the next read;
//       x and y apart.
//   quarvixInput.take()         the game's read: { held: {control: bool}, dx, dy,
//       edges: [control] }, one reused object; starts the next count.
//   quarvixInput.playing(on)    the game says whether it reads the keys now.
//
// Keys belong to the browser unless the game reads them: while a run is on, only the
// game's keys (arrows, space, Escape, F5, without Ctrl, Alt or Meta) are kept from
// the browser, and space not when a button has the focus. Every other key, and
// every key once the run has ended, does what the browser does (Enter and Space on a
// focused button, Tab, Ctrl+R, zoom, back).
'use strict';
(function () {
  const CONTROLS = ['left', 'right', 'up', 'down', 'space', 'escape', 'f5', 'button'];
  const EDGE_CONTROLS = ['escape', 'f5'];  // reach the game as key-down events too
  const KEYS = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
    Space: 'space', Escape: 'escape', F5: 'f5' };

  const holders = {};   // control -> Set of sources holding it
  const latched = {};   // control -> pressed since the last read
  for (const c of CONTROLS) { holders[c] = new Set(); latched[c] = false; }
  let dx = 0;           // display pixels since the last read, fractions kept
  let dy = 0;
  let edges = [];
  let isPlaying = false;
  const reading = { held: {}, dx: 0, dy: 0, edges: [] };

  function hold(source, control, held) {
    const by = holders[control];
    if (!by) return;
    if (held) {
      if (by.size === 0 && EDGE_CONTROLS.includes(control)) edges.push(control);
      by.add(source);
      latched[control] = true;
    } else {
      by.delete(source);
    }
  }

  function move(x, y) {
    dx += x;
    dy += y;
  }

  function take() {
    for (const c of CONTROLS) {
      reading.held[c] = holders[c].size > 0 || latched[c];
      latched[c] = false;
    }
    // Whole pixels go to the game; the fractions wait for the next read.
    reading.dx = Math.trunc(dx);
    reading.dy = Math.trunc(dy);
    dx -= reading.dx;
    dy -= reading.dy;
    const e = reading.edges;
    e.length = 0;
    for (const c of edges) e.push(c);
    edges.length = 0;
    return reading;
  }

  // Lets go of everything one source holds (its keys are no longer seen going up).
  function releaseAll(source) {
    for (const c of CONTROLS) holders[c].delete(source);
  }

  window.quarvixInput = {
    hold, move, take, releaseAll,
    playing: (on) => {
      isPlaying = on;
      if (!on) {
        for (const code of down) heldAtEnd.add(code);
        releaseAll('keyboard');
        releaseAll('mouse');
      }
    },
    get isPlaying() { return isPlaying; },
  };

  function gameKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    return KEYS[event.code] || null;
  }

  // Space on a focused button presses that button, as Enter does, also while a run
  // is on: Full screen, Screenshot and Quit then do what they say, and Fire / Start
  // fires once. Everywhere else (the picture, the page) space is the game's.
  function buttonTakes(event) {
    return event.code === 'Space' && event.target instanceof Element && event.target.closest('button') !== null;
  }

  // Game keys held down when the run ends: until let go, their auto-repeats are still
  // the game's, so that space held through the end doesn't press "Play again".
  const heldAtEnd = new Set();
  const down = new Set();
  window.addEventListener('keydown', (event) => {
    const control = gameKey(event);
    if (control && !isPlaying && event.repeat && heldAtEnd.has(event.code)) event.preventDefault();
    if (!control || !isPlaying || buttonTakes(event)) return;
    event.preventDefault();
    down.add(event.code);
    if (!event.repeat) hold('keyboard', control, true);
  });
  window.addEventListener('keyup', (event) => {
    // A key let go counts whatever else is held with it, so that none sticks.
    const control = KEYS[event.code];
    down.delete(event.code);
    heldAtEnd.delete(event.code);
    if (!control) return;
    if (isPlaying && !buttonTakes(event)) event.preventDefault();
    hold('keyboard', control, false);
  });
  // Keys and buttons let go while the page has no focus are never seen going up.
  window.addEventListener('blur', () => { releaseAll('keyboard'); releaseAll('mouse'); });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) { releaseAll('keyboard'); releaseAll('mouse'); }
  });

  // The mouse on the canvas: its left button, and its motion scaled from CSS pixels
  // to the display's, locked or not. Heard on the stage around it, as the display may
  // put a fresh canvas in its place (web/port/page_display.js).
  function attachMouse() {
    const stage = document.getElementById('stage');
    if (!stage) return;
    const onCanvas = (event) => event.target instanceof Element && event.target.id === 'screen';
    stage.addEventListener('mousedown', (event) => {
      if (event.button === 0 && isPlaying && onCanvas(event)) hold('mouse', 'button', true);
    });
    window.addEventListener('mouseup', (event) => {
      if (event.button === 0) hold('mouse', 'button', false);
    });
    stage.addEventListener('mousemove', (event) => {
      if (!isPlaying || !onCanvas(event)) return;
      const canvas = event.target;
      const box = canvas.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      move(event.movementX * canvas.width / box.width, event.movementY * canvas.height / box.height);
    });
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', attachMouse);
  } else {
    attachMouse();
  }
})();
