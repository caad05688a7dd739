// The page's cases of a lost WebGL context (run by page_test.js, which lists them in
// page_cases.txt): the context taken away in play with WEBGL_lose_context and given
// back, and taken away for good. Either way the run goes on, its score and lives
// those of before, and "Play again" plays.
'use strict';
const t = require('./page_test.js');

// The page's wait for a lost context to come back before it goes on in 2D.
const LOST_CONTEXT_MS = 3000;

// The canvas as the player sees it and the game's own score, lives and pass count,
// read in one go between two passes, so that the picture is that of those figures.
async function frameAndStatus(s) {
  const got = await s.page.evaluate(() => {
    const c = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const ctx = copy.getContext('2d');
    ctx.drawImage(c, 0, 0);
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    let b = '';
    for (let i = 0; i < data.length; i += 0x8000) b += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    const st = (i) => quarvixRun._quarvixGameStatus(i);
    return { b64: btoa(b), lives: st(0), score: st(1), passes: st(4), draws: quarvixRun.quarvixDraws };
  });
  const bytes = Buffer.from(got.b64, 'base64');
  const pixels = [];
  for (let i = 0; i < t.W * t.H; i++) pixels.push([bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2]]);
  return { pixels, lives: got.lives, score: got.score, passes: got.passes, draws: got.draws };
}

// The HUD of a frame says the game's own score and lives.
function expectHud(s, f, what) {
  const nums = t.decodedPicture(s.site, 'nums.bmp');
  const shown = { score: t.hudScore(s, f.pixels), lives: t.hudNumber(f.pixels, nums, 30) };
  if (shown.score !== f.score || shown.lives !== f.lives) {
    t.fail(what + ': the HUD shows ' + JSON.stringify(shown) + ', the game has score ' + f.score + ', lives ' + f.lives);
  }
}

// Takes the page's own context away (keeping the extension, which restores it) and
// waits until the page's canvas has it lost. The context is the one the page's
// display keeps on the canvas: a getContext of the test's would take one where the
// page has none.
async function loseContext(s) {
  const had = await s.page.evaluate(() => {
    const gl = document.getElementById('screen').quarvixCanvas.gl;
    window.loseContextExtension = gl && gl.getExtension('WEBGL_lose_context');
    if (!window.loseContextExtension) return false;
    window.loseContextExtension.loseContext();
    return true;
  });
  if (!had) t.fail('the canvas has no WebGL 2 context to lose');
  await s.page.waitForFunction(() => document.getElementById('screen').quarvixCanvas.gl.isContextLost(),
    { timeout: 5000 });
}

// Whether the page lets the canvas be seen: while the context is lost it may hide
// it (a lost canvas may be painted as a broken-image box), never after.
function shown(s) {
  return s.page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('screen'));
    return style.opacity === '1' && style.visibility === 'visible';
  });
}

// Play with points on the HUD, space held (wide bullets clear whatever falls towards
// the ship, so that no life is lost meanwhile); the frame and status then.
async function playWithPoints(s) {
  s.site = t.siteWith(s.site, s.scratch, { 'bullet1.bmp': t.wideBullet() });
  await s.page.goto(s.url);
  await s.startPlay();
  await s.page.keyboard.down(t.SPACE);
  await s.waitForCanvas((c) => t.hudScore(s, c) > 0, 'points on the HUD', 30000);
  return frameAndStatus(s);
}

// Escape, "Play again", and the next run plays.
async function playAgain(s) {
  await s.page.keyboard.press('Escape');
  await s.waitForState('ended', 5000);
  await s.page.click('#again');
  await s.startPlay();
}

const cases = {
  // Lost for a second and given back, first at the title, whose unchanged frames the
  // display doesn't hand over again, then in play: the run went on meanwhile, undrawn,
  // and within a second of the return the canvas shows the run's current frame, the
  // score and lives those the game has and no fewer points or more lives than before.
  async context_lost_and_restored(s) {
    const splash = await s.title();
    await loseContext(s);
    await t.sleep(500);
    const titleAsked = Date.now();
    await s.page.evaluate(() => window.loseContextExtension.restoreContext());
    await s.waitForCanvas((c) => t.differing(c, splash) === 0, 'the title again after the restore', 1000);
    console.log('the title back ' + (Date.now() - titleAsked) + ' ms after the restore');
    if (!(await shown(s))) t.fail('the title is back on a canvas the page keeps hidden');
    const before = await playWithPoints(s);
    await loseContext(s);
    const lost = await frameAndStatus(s);
    await t.sleep(1000);
    const during = await frameAndStatus(s);
    if (await s.state() !== 'running') t.fail('the loss ended the run');
    if (!(during.passes > lost.passes + 10)) t.fail('the run stood still while the context was lost');
    if (during.draws !== lost.draws) t.fail((during.draws - lost.draws) + ' frames were drawn on the lost context');
    const asked = Date.now();
    await s.page.evaluate(() => window.loseContextExtension.restoreContext());
    let back = null;
    while (Date.now() - asked < 1000) {
      const f = await frameAndStatus(s);
      if (f.draws > during.draws && t.isPlayFrame(f.pixels) && t.findPicture(f.pixels,
        t.decodedPicture(s.site, 'ship.bmp'))) {
        back = f;
        break;
      }
      await t.sleep(50);
    }
    if (!back) t.fail('no picture within a second of the context\'s return');
    console.log('the picture back ' + (Date.now() - asked) + ' ms after the restore; before the loss score ' +
      before.score + ', lives ' + before.lives + '; after ' + back.score + ', ' + back.lives);
    expectHud(s, back, 'after the restore');
    if (!(await shown(s))) t.fail('the picture is back on a canvas the page keeps hidden');
    if (back.score < before.score || back.lives !== before.lives) t.fail('the loss changed the score or the lives');
    if (!(back.passes > during.passes)) t.fail('a new run, not the old one, after the restore');
    await s.page.keyboard.up(t.SPACE);
    await playAgain(s);
    await s.expectNoConsoleErrors();
  },

  // Never given back: after LOST_CONTEXT_MS the page goes on with a 2D canvas in the
  // old one's place, which takes the focus, the keys and the mouse; the run goes on
  // and "Play again" plays on it.
  async context_lost_for_good(s) {
    const before = await playWithPoints(s);
    await loseContext(s);
    const lostAt = Date.now();
    await s.page.waitForFunction(() => {
      const state = document.getElementById('screen').quarvixCanvas;
      return state.canvas === document.getElementById('screen') && state.context;
    }, { timeout: LOST_CONTEXT_MS + 5000, polling: 100 });
    // From here on the page draws by its 2D fallback, and the reads of the canvas
    // expect it.
    s.display = '2d';
    const flat = await frameAndStatus(s);
    console.log('on a 2D canvas ' + (Date.now() - lostAt) + ' ms after the loss');
    if (!t.isPlayFrame(flat.pixels)) t.fail('the 2D canvas shows no play frame');
    expectHud(s, flat, 'on the 2D canvas');
    if (!(await shown(s))) t.fail('the page keeps the 2D canvas hidden');
    if (flat.score < before.score || flat.lives !== before.lives) t.fail('the loss changed the score or the lives');
    if (await s.state() !== 'running') t.fail('the loss ended the run');
    const focused = await s.page.evaluate(() => document.activeElement === document.getElementById('screen'));
    if (!focused) t.fail('the focus did not stay on the game\'s canvas');
    await s.page.keyboard.up(t.SPACE);
    await t.steer(s, 'ArrowLeft', (a, b) => b.x < a.x - 40 && b.y === a.y);
    await t.steerLeftByMouse(s, () => document.pointerLockElement === document.getElementById('screen'),
      'locked mouse motion on the 2D canvas', 5000);
    await playAgain(s);
    if (await s.page.evaluate(() => !quarvixRun.quarvixCanvas.context)) t.fail('the next run is not on the 2D canvas');
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
