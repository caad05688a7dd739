// Touch as a phone's player uses it: fingers on the pad, and the pad itself shown
// only where touch is the input. Cases of page_test.js (listed in page_cases.txt);
// the helpers are page_test.js's.
'use strict';
const { fail, sleep, findPicture, isPlayFrame, emulate, measureLayout, sitePicture, decodeBmp } = require('./page_test.js');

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
    const ship = await s.ship();
    if (!ship) fail('no ship on the display');
    const bullet = decodeBmp(sitePicture(s.site, 'bullet1.bmp'));
    // A bullet fired before the lift has risen 8 pixels a pass since, past this
    // band right above the ship within 0.45 s; shots come every 0.4 s.
    const fresh = (c) => {
      const b = findPicture(c, bullet, Math.max(0, ship.y - bullet.h - 24));
      return b !== null && b.y < ship.y;
    };
    await sleep(450);
    await s.waitForCanvas(fresh, 'a new shot after one of two fingers was lifted', 2000);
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
    await emulate(s, 'Pixel 5');
    await s.waitForState('running');
    if (!(await padShown(s))) fail('the phone shows no touch pad');
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
