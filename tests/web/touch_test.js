// Touch as a phone's player uses it: fingers on the pad, and the pad itself shown
// only where touch is the input. Cases of page_test.js (listed in page_cases.txt);
// the helpers are page_test.js's.
'use strict';
const { fail, sleep, findBullet, isPlayFrame, emulate, measureLayout } = require('./page_test.js');

// Whether the pad is shown: its label and its shade.
const padShown = (s) => s.page.evaluate(() => {
  const pad = document.getElementById('pad');
  const label = getComputedStyle(pad, '::after').content;
  return label !== 'none' && label !== 'normal' && label !== '' && pad.getClientRects().length > 0;
});

const cases = {
  // Two fingers hold fire; lifting one leaves the other holding it: new shots
  // still leave the ship.
  async two_fingers_lift_one(s) {
    await emulate(s, 'Pixel 5');
    await s.title();
    const l = await measureLayout(s);
    const at = { x: l.vw / 2, y: (l.bar.bottom + l.vh) / 2 };
    const first = await s.page.touchscreen.touchStart(at.x - 60, at.y);
    await s.waitForCanvas(isPlayFrame, 'a play frame under a finger', 5000);
    const second = await s.page.touchscreen.touchStart(at.x + 60, at.y);
    await sleep(200);
    await first.end();
    // A bullet rises 8 pixels a pass: 70 passes after the lift, every bullet fired
    // before it has left the display, and what is on it was fired since.
    const lifted = await s.page.evaluate(() => quarvixRun.quarvixPasses);
    await s.page.waitForFunction((n) => quarvixRun.quarvixPasses >= n + 70, { timeout: 10000 }, lifted);
    await s.waitForCanvas((c) => findBullet(s, c) !== null, 'a shot fired after one of two fingers was lifted', 2000);
    await second.end();
    await s.expectNoConsoleErrors();
  },

  // A mouse user in a tall window sees no touch pad, a phone's player does, and so
  // does one whose first touch comes on a screen with a mouse.
  async touch_pad_only_for_touch(s) {
    await s.page.setViewport({ width: 360, height: 640 });
    await s.page.goto(s.url);
    await s.waitForState('running');
    if (await padShown(s)) fail('a mouse user at 360 x 640 is shown the touch pad');
    // A touch screen beside the mouse: the first touch shows the pad. (Chromium's
    // touch emulation would make the main pointer coarse, so the touch is made in
    // the page.)
    await s.page.evaluate(() => {
      const pad = document.getElementById('pad');
      const r = pad.getBoundingClientRect();
      const finger = new Touch({ identifier: 1, target: pad, clientX: r.x + r.width / 2, clientY: r.y + r.height / 2 });
      for (const type of ['touchstart', 'touchend']) {
        pad.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, changedTouches: [finger],
          touches: type === 'touchstart' ? [finger] : [] }));
      }
    });
    if (!(await padShown(s))) fail('the first touch did not show the pad');
    await emulate(s, 'Pixel 5');
    await s.waitForState('running');
    if (!(await padShown(s))) fail('the phone shows no touch pad');
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
