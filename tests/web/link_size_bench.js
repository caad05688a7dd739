// The length of a shared run's link for three lengths of scripted ordinary play in
// the page, in headless Chromium: 30 s, 3 minutes and 10 minutes of passes, played
// at once through the page's input (web/port/web_main.cpp's quarvixPassesNow), each
// pass recorded as a timed one is; then Escape and Share. Prints each link's length
// and fails when 3 minutes take more than 2,000 characters or 10 minutes more than
// 5,000 (what chat messages and link shorteners hold).
//   node link_size_bench.js SITE SCRATCH
'use strict';
const fs = require('fs');
const { launchChromium, serve } = require('./chromium');

const PASS_MS = 40;  // the game's pass
const passesIn = (seconds) => (seconds * 1000) / PASS_MS;
const RUNS = [
  { name: '30 s', passes: passesIn(30), most: 0 },
  { name: '3 min', passes: passesIn(180), most: 2000 },
  { name: '10 min', passes: passesIn(600), most: 5000 },
];

// In the page: a player's spells of steering (one way, or not at all) and of fire
// (held, tapped, or not), each 4 to 40 passes, from a seeded generator; the player
// also steers away from an enemy about to fall on the ship, as a player does, so that
// the run lasts. Ends with Escape; the passes played, or an error. The passes go
// undrawn: WebGL's context is lost first, as a GPU may take it, and the page then
// goes on without drawing. Drawn, every pass would hand a frame to the GPU process
// within this one task, thousands of them (gigabytes of texture for 10 minutes),
// and on a machine of two cores that process then holds back the page's next frames,
// and the waits that look for them, far longer than their bounds.
function playScripted(passes, seed) {
  const input = window.quarvixInput;
  const run = window.quarvixRun;
  const gl = run.quarvixCanvas && run.quarvixCanvas.gl;
  if (gl) gl.getExtension('WEBGL_lose_context').loseContext();
  let state = seed >>> 0;
  const random = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
  const set = (control, on) => input.hold('bench', control, on);
  const pass = () => {
    try {
      run._quarvixPassesNow(1);
    } catch (e) {
      // The game's exit at game over unwinds the pass: the run has ended.
    }
  };
  set('space', true);
  pass();
  set('space', false);
  let steer = null;
  let fire = 'held';
  let left = 0;
  let played = 1;
  for (; played < passes - 1 && run.quarvixPasses !== undefined; played++) {
    if (left === 0) {
      steer = [null, 'left', 'right', 'left', 'right', 'up', 'down', null][random(8)];
      fire = ['held', 'held', 'tapped', 'none'][random(4)];
      left = 4 + random(37);
    }
    left--;
    const ship = run._quarvixGameStatus(5);
    const enemyX = run._quarvixGameStatus(7);
    const enemyY = run._quarvixGameStatus(8);
    // Away from an enemy above the ship, towards the side with more room.
    const danger = enemyX >= 0 && enemyY > 120 && Math.abs(enemyX - ship) < 90;
    const away = enemyX < ship || (enemyX === ship && ship < 300) ? 'right' : 'left';
    const way = danger ? (ship < 60 ? 'right' : ship > 540 ? 'left' : away) : steer;
    for (const c of ['left', 'right', 'up', 'down']) set(c, c === way);
    set('space', fire === 'held' || (fire === 'tapped' && played % 6 === 0));
    pass();
    if (run._quarvixGameStatus(0) === 0) return { error: 'game over after ' + played + ' passes' };
  }
  for (const c of ['left', 'right', 'up', 'down', 'space']) set(c, false);
  set('escape', true);
  pass();
  set('escape', false);
  return { played: played + 1 };
}

async function main() {
  const [site, scratch] = process.argv.slice(2);
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const server = await serve(() => site);
  const browser = await launchChromium(scratch);
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { window.quarvixTestHooks = true; });
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    for (const [i, r] of RUNS.entries()) {
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
      const result = await page.evaluate(playScripted, r.passes, i + 1);
      if (result.error) throw new Error(r.name + ': ' + result.error);
      await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 20000 });
      await page.click('#share');
      await page.waitForFunction(() => !document.getElementById('share-link').hidden, { timeout: 5000 });
      const link = await page.$eval('#share-link', (e) => e.value);
      const fragment = link.length - link.indexOf('#') - 1;
      console.log(r.name + ' of scripted play (' + result.played + ' passes): a link of ' + link.length +
        ' characters (' + fragment + ' of them the run)' + (r.most ? ', at most ' + r.most : ''));
      if (r.most && link.length > r.most) {
        console.error('the link of ' + r.name + ' is longer than ' + r.most + ' characters');
        failed = true;
      }
    }
  } catch (e) {
    console.error(e && e.stack ? e.stack : e);
    failed = true;
  } finally {
    await browser.close();
    server.close();
  }
  process.exitCode = failed ? 1 : 0;
}

main();
