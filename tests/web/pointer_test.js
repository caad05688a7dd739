// The pointer lock and the end of a run: the lock taken by a click in play is let
// go at game over, so that the mouse reaches "Play again". A case of page_test.js
// (listed in page_cases.txt); the helpers are page_test.js's.
'use strict';
const { fail, plainBmp, siteWith, wideBullet, scoreSome } = require('./page_test.js');

const cases = {
  async game_over_lets_go_of_the_pointer(s) {
    s.site = siteWith(s.site, s.scratch, { 'ship.bmp': plainBmp(600, 29, 0xff), 'bullet1.bmp': wideBullet() });
    await s.page.goto(s.url);
    await s.startPlay();
    const box = await (await s.page.$('#screen')).boundingBox();
    await s.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await s.page.waitForFunction(() => document.pointerLockElement === document.getElementById('screen'),
      { timeout: 5000 });
    await s.page.keyboard.down('ArrowLeft');
    await scoreSome(s);
    await s.waitForState('ended', 60000);
    await s.page.keyboard.up('ArrowLeft');
    const held = await s.page.evaluate(() => document.pointerLockElement && document.pointerLockElement.id);
    if (held) fail('after game over the pointer is still locked to #' + held);
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
