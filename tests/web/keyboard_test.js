// The page by keyboard alone: every button reached by Tab and pressed by Enter or
// Space, the game's own keys on the picture, and the focus always seen. Cases of
// page_test.js (listed in page_cases.txt); the helpers are page_test.js's.
'use strict';
const fs = require('fs');

const { fail, sleep, decodeBmp, isPlayFrame, findBullet, findPicture, W, H, SPACE } = require('./page_test.js');

// Notes every mouse and pointer event the page gets, and every click a pointer
// made (a keyboard's click has detail 0). A move that moves nothing is left out: the
// browser sends one of its own when the page's layout changes under the resting
// cursor (seen when full screen comes and goes), and it steers nothing.
async function noteMouse(s) {
  await s.page.evaluate(() => {
    window.mouseEvents = [];
    for (const type of ['mousedown', 'mouseup', 'mousemove', 'pointerdown', 'pointerup', 'click']) {
      window.addEventListener(type, (e) => {
        if (type === 'click' && e.detail === 0) return;
        if (type === 'mousemove' && e.movementX === 0 && e.movementY === 0) return;
        window.mouseEvents.push(type);
      }, true);
    }
  });
}

const focused = (s) => s.page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));

// Tab until the element of that id has the focus (at most ten presses).
async function tabTo(s, id) {
  for (let i = 0; i < 10; i++) {
    if (await focused(s) === id) return;
    await s.page.keyboard.press('Tab');
  }
  fail('Tab never reached #' + id + '; the focus is on ' + await focused(s));
}

// The bounds below are for a page that hangs, not the game's pace: with every page
// test of the check sharing one browser, and so one GPU process, a loaded machine
// can hold a frame back for seconds.
const BOUND_MS = 10000;

// No bullet on the display for as long as it takes the last one to leave.
async function noBullets(s) {
  await s.waitForCanvas((c) => findBullet(s, c) === null, 'no bullet', BOUND_MS);
}

async function bulletShows(s, what) {
  await s.waitForCanvas((c) => findBullet(s, c) !== null, 'a bullet after ' + what, BOUND_MS);
}

// Holds the left arrow until the ship has gone more than 40 pixels left (five steps
// of 8), however slowly the passes come.
async function steerLeftByKey(s) {
  const before = await s.ship();
  if (!before) fail('no ship on the display before the left arrow');
  const ship = s.shipPicture();
  await s.page.keyboard.down('ArrowLeft');
  let after = null;
  try {
    await s.waitForCanvas((c) => {
      after = findPicture(c, ship);
      return after !== null && after.x < before.x - 40;
    }, 'the ship more than 40 pixels left of ' + JSON.stringify(before) + ' with the left arrow held', BOUND_MS);
  } finally {
    await s.page.keyboard.up('ArrowLeft');
  }
}

const cases = {
  // Start, fire, steer, take a screenshot, go full screen, quit and play again,
  // each by keyboard, with not one mouse event.
  async keyboard_only(s) {
    await noteMouse(s);
    await s.title();
    if (await focused(s) !== 'screen') fail('the picture has no focus after the load: ' + await focused(s));
    // Space starts and, held, fires.
    await s.page.keyboard.down(SPACE);
    await s.waitForCanvas(isPlayFrame, 'a play frame after space', BOUND_MS);
    await bulletShows(s, 'space held');
    await s.page.keyboard.up(SPACE);
    await steerLeftByKey(s);
    // Fire / Start by Enter fires once.
    await noBullets(s);
    await tabTo(s, 'fire');
    await s.page.keyboard.press('Enter');
    await bulletShows(s, 'Enter on Fire / Start');
    // Screenshot by Enter: the download arrives and shows play.
    await tabTo(s, 'snap');
    await s.page.keyboard.press('Enter');
    const [file] = await s.waitForDownload(1);
    const shot = decodeBmp(fs.readFileSync(file));
    if (shot.w !== W || shot.h !== H || !isPlayFrame(shot.pixels)) fail('Enter on Screenshot saved no play frame');
    // Space on a focused Full screen is that button's, not the game's: full screen,
    // and no shot.
    if (s.engine === 'chromium') {
      await noBullets(s);
      await tabTo(s, 'fullscreen');
      await s.page.keyboard.press(SPACE);
      await s.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: BOUND_MS });
      await sleep(600);
      if (findBullet(s, await s.canvas()) !== null) fail('space on Full screen fired in the game');
      await tabTo(s, 'fullscreen');
      await s.page.keyboard.press('Enter');
      await s.page.waitForFunction(() => document.fullscreenElement === null, { timeout: BOUND_MS });
    }
    // Quit by Enter, then Play again by Enter; the next run quits by Escape and
    // plays again by Space.
    await tabTo(s, 'quit');
    await s.page.keyboard.press('Enter');
    await s.waitForState('ended', BOUND_MS);
    if (await focused(s) !== 'again') fail('after the end the focus is on ' + await focused(s));
    await s.page.keyboard.press('Enter');
    await s.waitForState('running', BOUND_MS);
    await s.title();
    await s.page.keyboard.down(SPACE);
    await s.waitForCanvas(isPlayFrame, 'a play frame in the second run', BOUND_MS);
    await s.page.keyboard.up(SPACE);
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', BOUND_MS);
    await s.page.keyboard.press(SPACE);
    await s.waitForState('running', BOUND_MS);
    await s.title();
    const mouse = await s.page.evaluate(() => window.mouseEvents);
    if (mouse.length) fail('the page saw mouse events: ' + mouse.join(' '));
    await s.expectNoConsoleErrors();
  },

  // Tab round past the end of the page and back into it, as a keyboard player may:
  // Escape still quits, and Enter on the focused "Play again" starts the next run.
  async tab_past_the_end(s) {
    await s.title();
    const stops = await s.page.evaluate(() => document.querySelectorAll('button:not([hidden]), a[href], [tabindex]').length);
    for (let i = 0; i < stops + 3; i++) await s.page.keyboard.press('Tab');
    await s.page.keyboard.press('Escape');
    await s.waitForState('ended', BOUND_MS);
    if (await focused(s) !== 'again') fail('after the end the focus is on ' + await focused(s));
    await s.page.keyboard.press('Enter');
    await s.waitForState('running', BOUND_MS);
    await s.title();
    await s.expectNoConsoleErrors();
  },

  // Every element that takes the focus shows it: the picture after the load, and
  // each stop of Tab, by its computed outline.
  async focus_visible(s) {
    await s.title();
    const outline = () => s.page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { id: e.id || e.tagName, style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    });
    const seen = [];
    for (let i = 0; i < 8; i++) {
      const o = await outline();
      if (o.id === 'BODY') break;
      seen.push(o.id);
      if (o.style === 'none' || !(o.width >= 1)) fail('the focus on ' + o.id + ' is not seen: ' + JSON.stringify(o));
      await s.page.keyboard.press('Tab');
    }
    console.log('focus seen on: ' + seen.join(' '));
    if (seen[0] !== 'screen') fail('the first focus is not the picture: ' + seen.join(' '));
    if (!['fire', 'snap', 'quit'].every((id) => seen.includes(id))) fail('Tab skipped a button: ' + seen.join(' '));
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
