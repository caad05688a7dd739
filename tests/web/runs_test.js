// Recorded runs in the page: a run played by keys, mouse and touch, with firing and
// deaths, shared as a link and watched again flip for flip; the end's buttons by
// keyboard, mouse and touch; the watching controls; damaged and foreign runs. Cases
// of page_test.js (listed in page_cases.txt); the helpers are page_test.js's.
//
// With QUARVIX_RUNS_OUT set, run_shared_and_watched leaves there what the other
// readers of runs compare with: page_run.link (the link), page_run.flips (every
// flip's frame hash, one a line) and page_run.end (passes, score and lives, JSON).
'use strict';
const fs = require('fs');
const path = require('path');
const { SPACE, PASS_MS, fail, sleep } = require('./page_test.js');

const MAX_LIVES = 6;  // the ship's lives at the start of play
const SHIP_STEP = 8;  // pixels the ship steps a pass

// The page's test hook for the game's state (web/port/web_main.cpp's quarvixGameStatus).
const status = (s, what) => s.page.evaluate((w) => quarvixRun._quarvixGameStatus(w), what);
const LIVES = 0;
const SCORE = 1;
const SHIP_X = 5;
const ENEMY_X = 7;

// Every flip's frame hash, for the runs the page starts from now on (run.js).
async function hashFlips(s) {
  await s.page.evaluateOnNewDocument(() => { window.quarvixHashFlips = true; });
  await s.page.goto(s.url);
}

// The end of the run on the page: its passes, score and lives, and every flip's hash.
async function endOf(s) {
  return s.page.evaluate(() => ({ passes: quarvixRun.quarvixPasses, flips: quarvixRun.flipHashes,
    text: document.getElementById('message').textContent }));
}

async function pressEscape(s) {
  await s.page.keyboard.press('Escape');
  await s.waitForState('ended', 10000);
}

// Steers with the arrows under the lowest enemy, not firing, until lives have gone
// or the bound passes; the lives left.
async function dieBy(s, lives, ms) {
  const until = Date.now() + ms;
  let held = null;
  const hold = async (key) => {
    if (held === key) return;
    if (held) await s.page.keyboard.up(held);
    held = key;
    if (key) await s.page.keyboard.down(key);
  };
  let left = await status(s, LIVES);
  while (left > lives && Date.now() < until) {
    const [ship, enemy] = [await status(s, SHIP_X), await status(s, ENEMY_X)];
    if (enemy < 0) await hold(null);
    else if (enemy < ship - SHIP_STEP) await hold('ArrowLeft');
    else if (enemy > ship + SHIP_STEP) await hold('ArrowRight');
    else await hold(null);
    left = await status(s, LIVES);
  }
  await hold(null);
  return left;
}

// A run of every input: keys (steering and firing), the locked mouse (motion and
// its button), touch (a finger held and dragged), then deaths by steering under the
// enemies; ended by Escape.
async function playEveryInput(s) {
  await s.startPlay();
  await s.page.keyboard.down(SPACE);
  for (const [key, ms] of [['ArrowLeft', 900], ['ArrowUp', 300], ['ArrowRight', 1500], ['ArrowDown', 300]]) {
    await s.hold(key, ms);
  }
  await s.page.keyboard.up(SPACE);
  const box = await (await s.page.$('#screen')).boundingBox();
  const mid = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await s.page.mouse.move(mid.x, mid.y);
  await s.page.mouse.down();
  for (let i = 0; i < 20; i++) {
    await s.page.mouse.move(mid.x + 6 * i, mid.y - 2 * (i % 3));
    await sleep(40);
  }
  await s.page.mouse.up();
  const cdp = await s.page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
  const finger = await s.page.touchscreen.touchStart(mid.x, mid.y);
  for (let i = 0; i < 20; i++) {
    await finger.move(mid.x - 8 * i, mid.y);
    await sleep(40);
  }
  await finger.end();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  const left = await dieBy(s, MAX_LIVES - 2, 45000);
  if (left > MAX_LIVES - 1) fail('no life lost while steering under the enemies for 45 s');
  const score = await status(s, SCORE);
  await pressEscape(s);
  return { score, lives: left };
}

// The link the end's Share gives, read from the field it fills.
async function shareLink(s) {
  await s.page.click('#share');
  await s.page.waitForFunction(() => !document.getElementById('share-link').hidden, { timeout: 5000 });
  return s.page.$eval('#share-link', (e) => e.value);
}

// Waits for the run the page was handed to play to its end, at twice the speed; in
// waits of at most 30 s each, within the protocol's bound on one call.
async function watchToEnd(s, ms) {
  await s.waitForState('watching', 10000);
  await s.page.click('#speed');
  const until = Date.now() + ms;
  while ((await s.state()) !== 'ended') {
    const left = until - Date.now();
    if (left <= 0) fail('the watched run did not end within ' + ms / 1000 + ' s');
    await s.waitForState('ended', Math.min(left, 30000)).catch(() => {});
  }
  return endOf(s);
}

function sameFlips(what, seen, played) {
  if (seen.length !== played.length) fail(what + ': ' + seen.length + ' flips, the run had ' + played.length);
  const at = seen.findIndex((h, i) => h !== played[i]);
  if (at >= 0) fail(what + ': flip ' + at + ' differs from the run\'s (of ' + played.length + ')');
}

// A short run of firing, ended by Escape: its end as endOf gives it.
async function shortRun(s, ms) {
  await s.startPlay();
  await s.hold(SPACE, ms);
  await pressEscape(s);
  return endOf(s);
}

// The run file Save run downloaded, once whole: the bytes the page recorded.
async function savedRun(s, recorded) {
  const until = Date.now() + 15000;
  while (Date.now() < until) {
    for (const name of fs.readdirSync(s.downloads)) {
      const file = path.join(s.downloads, name);
      if (/\.(crdownload|part)$/.test(name) || !fs.statSync(file).isFile()) continue;
      const bytes = fs.readFileSync(file);
      if (bytes.equals(recorded)) return bytes;
    }
    await sleep(100);
  }
  return fail('Save run downloaded no file of the run\'s ' + recorded.length + ' bytes');
}

// Drops a file of these bytes on the page, as a file manager's drag does.
async function dropFile(s, bytes, name) {
  await s.page.evaluate((data, fileName) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(data)], fileName));
    const at = document.getElementById('stage');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      at.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
  }, [...bytes], name);
}

async function tapOn(s, selector) {
  const cdp = await s.page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const box = await (await s.page.$(selector)).boundingBox();
  await s.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: false });
}

const cases = {
  async run_shared_and_watched(s) {
    await hashFlips(s);
    const { score, lives } = await playEveryInput(s);
    const played = await endOf(s);
    const shown = 'You quit. Score ' + score + '.';
    if (played.text !== shown) fail('the end says "' + played.text + '", not "' + shown + '"');
    const link = await shareLink(s);
    if (!link.startsWith(s.url + '#')) fail('the link is not the site\'s address with a fragment: ' + link.slice(0, 80));
    console.log('a run of ' + played.passes + ' passes, score ' + score + ', ' + lives + ' lives: a link of ' +
      link.length + ' characters');
    const out = process.env.QUARVIX_RUNS_OUT;
    if (out) {
      fs.mkdirSync(out, { recursive: true });
      fs.writeFileSync(path.join(out, 'page_run.link'), link + '\n');
      fs.writeFileSync(path.join(out, 'page_run.flips'), played.flips.join('\n') + '\n');
      fs.writeFileSync(path.join(out, 'page_run.end'), JSON.stringify({ passes: played.passes, score, lives }) + '\n');
    }
    // Opened as a visit of its own, the link plays the same frames to the same end.
    await s.page.goto('about:blank');
    await s.page.goto(link);
    const watched = await watchToEnd(s, 120000);
    sameFlips('the link', watched.flips, played.flips);
    if (watched.text !== 'The run as it was played. ' + shown) fail('the watched run ends with "' + watched.text + '"');
    await s.expectNoConsoleErrors();
  },
};

// The end's buttons, each by another input: Save run by the keyboard (its file then
// dropped on the page), Share by the mouse, Watch again by touch; each watched run
// plays the run's frames to its end, then offers to play.
cases.end_buttons_by_every_input = async (s) => {
  await hashFlips(s);
  const played = await shortRun(s, 1500);
  const ids = await s.page.$$eval('#overlay button', (b) => b.filter((e) => !e.hidden).map((e) => e.id));
  if (ids.join() !== 'again,watch,share,save') fail('the end offers ' + ids.join() + ', not Play again, Watch again, Share, Save run');
  const recorded = Buffer.from(await s.page.evaluate(() => [...window.quarvixRecorded.bytes]));
  // From Play again, which has the focus, Tab reaches Save run.
  for (let i = 0; i < 3; i++) await s.page.keyboard.press('Tab');
  const focused = await s.page.evaluate(() => document.activeElement.id);
  if (focused !== 'save') fail('three Tabs from Play again reach #' + focused + ', not Save run');
  await s.page.keyboard.press('Enter');
  const file = await savedRun(s, recorded);
  console.log('a run of ' + played.passes + ' passes: a file of ' + file.length + ' bytes');
  const link = await shareLink(s);
  const note = await s.page.$eval('#share-note', (e) => e.textContent);
  if (!/\(\d+ characters\)/.test(note) || !note.includes(String(link.length))) fail('Share says "' + note + '"');
  await tapOn(s, '#watch');
  const again = await watchToEnd(s, 30000);
  sameFlips('Watch again', again.flips, played.flips);
  const offered = await s.page.$$eval('#overlay button', (b) => b.filter((e) => !e.hidden).map((e) => e.textContent));
  if (offered.join() !== 'Play yourself,Watch again,Share,Save run') fail('after watching, the end offers ' + offered.join());
  await dropFile(s, file, 'run.qrun');
  const dropped = await watchToEnd(s, 30000);
  sameFlips('the dropped file', dropped.flips, played.flips);
  await s.page.click('#again');
  await s.waitForState('running');
  await s.expectNoConsoleErrors();
};

const passes = (s) => s.page.evaluate(() => quarvixRun.quarvixPasses || 0);

// Passes a second the watched run makes over ms, from the passes' own times.
function passRate(s, ms) {
  return s.page.evaluate((ms) => new Promise((resolve) => {
    const seen = [];
    quarvixRun.onPassDone = () => seen.push(performance.now());
    setTimeout(() => {
      quarvixRun.onPassDone = null;
      resolve((seen.length - 1) / ((seen[seen.length - 1] - seen[0]) / 1000));
    }, ms);
  }), ms);
}

// A shared run's link opened: Pause (by the keyboard) holds it, Twice the speed
// doubles its pace, From the start plays it again from its first frame, Escape stops
// it, and Play yourself starts a run of the player's own at an address without the
// run.
cases.watch_controls = async (s) => {
  await hashFlips(s);
  const played = await shortRun(s, 6000);
  const link = await shareLink(s);
  // Only the fragment changes, as when a link is pasted into the tab's address bar.
  await s.page.goto(link);
  await s.waitForState('watching', 10000);
  const focused = await s.page.evaluate(() => document.activeElement.id);
  if (focused !== 'pause') fail('watching, the focus is on #' + focused + ', not Pause');
  const normal = await passRate(s, 1500);
  await s.page.keyboard.press('Enter');
  const held = await passes(s);
  await sleep(600);
  if ((await passes(s)) !== held) fail('passes ran while paused');
  await s.page.keyboard.press('Enter');
  await s.page.waitForFunction((n) => quarvixRun.quarvixPasses > n + 2, { timeout: 5000 }, held);
  await s.page.click('#speed');
  const fast = await passRate(s, 1500);
  console.log('passes a second watching: ' + normal.toFixed(2) + ', at twice the speed: ' + fast.toFixed(2));
  const pace = 1000 / PASS_MS;
  // Halfway between the two paces parts them.
  if (!(normal < 1.5 * pace) || !(fast > 1.5 * pace)) fail('twice the speed is not twice the pace');
  const before = await passes(s);
  await s.page.click('#restart');
  await s.page.waitForFunction((n) => document.body.dataset.state === 'watching' && quarvixRun.quarvixPasses < n,
    { timeout: 10000 }, before);
  const restarted = await s.page.evaluate(() => quarvixRun.flipHashes.slice());
  sameFlips('from the start', restarted, played.flips.slice(0, restarted.length));
  // Escape stops watching; the end offers to play, or to watch again.
  await s.page.keyboard.press('Escape');
  await s.waitForState('ended', 5000);
  const offered = await s.page.$$eval('#overlay button', (b) => b.filter((e) => !e.hidden).map((e) => e.textContent));
  if (offered.join() !== 'Play yourself,Watch again') fail('after Escape, the end offers ' + offered.join());
  await s.page.click('#watch');
  await s.waitForState('watching', 10000);
  await s.page.click('#yourself');
  await s.waitForState('running');
  const address = await s.page.evaluate(() => location.href);
  if (address !== s.url) fail('playing after watching, the address is ' + address);
  await s.expectNoConsoleErrors();
};

// A hidden page pauses the watched run: no pass runs while it is hidden, and on its
// return the run waits, paused, for the player.
cases.hidden_page_pauses_watching = async (s) => {
  await s.close();
  await s.open({ throttled: true });
  await shortRun(s, 4000);
  await s.page.goto(await shareLink(s));
  await s.waitForState('watching', 10000);
  const other = await s.browser.newPage();
  await other.bringToFront();
  await s.page.waitForFunction(() => document.hidden, { timeout: 5000 });
  const hidden = await passes(s);
  await sleep(3000);
  const during = await passes(s);
  await s.page.bringToFront();
  await other.close();
  await s.page.waitForFunction(() => !document.hidden, { timeout: 5000 });
  await sleep(500);
  const back = await passes(s);
  if (during !== hidden || back !== hidden) fail('passes ran: ' + hidden + ' when hidden, ' + during + ' hidden, ' + back + ' back');
  const pressed = await s.page.$eval('#pause', (e) => e.getAttribute('aria-pressed'));
  if (pressed !== 'true') fail('back on the page, the run is not paused');
  await s.page.click('#pause');
  await s.page.waitForFunction((n) => quarvixRun.quarvixPasses > n, { timeout: 5000 }, back);
  await s.expectNoConsoleErrors();
};

// A link opened with no network plays from the kept site, as play does.
cases.watch_offline = async (s) => {
  await hashFlips(s);
  const played = await shortRun(s, 1500);
  const link = await shareLink(s);
  await s.keptForOffline();
  await s.goOffline();
  // A visit of its own: from the same address, only the fragment would change.
  await s.page.goto('about:blank');
  await s.page.goto(link);
  const watched = await watchToEnd(s, 30000);
  sameFlips('the link offline', watched.flips, played.flips);
  await s.expectNoConsoleErrors();
};

// The run the desktop viewer recorded from a script (tests/runs: desktop_run.qrun,
// .link and .flips in QUARVIX_RUNS_OUT) plays the same in the page, dropped as a
// file: every flip, and the end the record holds; opened as a link on this site, the
// same run.
cases.desktop_run_in_the_page = async (s) => {
  const out = process.env.QUARVIX_RUNS_OUT;
  const read = (name) => fs.readFileSync(path.join(out, 'desktop_run.' + name));
  const flips = read('flips').toString('latin1').split('\n').filter((l) => l !== '');
  const fragment = read('link').toString('latin1').trim().split('#').pop();
  await hashFlips(s);
  await s.waitForState('running');
  await dropFile(s, read('qrun'), 'desktop_run.qrun');
  const dropped = await watchToEnd(s, 120000);
  sameFlips('the desktop\'s run file', dropped.flips, flips);
  if (!dropped.text.startsWith('The run as it was played. ')) fail('the desktop\'s run ends with "' + dropped.text + '"');
  // Its link on this site: the same run (its first 100 flips, the whole run once is enough).
  await s.page.goto('about:blank');
  await s.page.goto(s.url + '#' + fragment);
  await s.waitForState('watching', 10000);
  await s.page.waitForFunction(() => quarvixRun.flipHashes.length >= 100, { timeout: 20000 });
  const linked = await s.page.evaluate(() => quarvixRun.flipHashes.slice(0, 100));
  sameFlips('the desktop\'s link', linked, flips.slice(0, 100));
  await s.expectNoConsoleErrors();
};

// ---- damaged and foreign runs ----

// A record's layout, as runs/run_codec.cpp writes it: "QVR", the format, the version's
// length and characters, the whole length (a varint), the build tag (8 bytes), the
// end (passes and score + 1 as varints, lives, how), the packed controls' length (a
// varint) and bytes, and a CRC-32 of everything before it.
const MAGIC = 'QVR';
const MAX_LIVES_FIELD = MAX_LIVES;  // no run ends with more lives than play starts with

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return (c ^ 0xffffffff) >>> 0;
}

function varintEnd(bytes, at) {
  while (bytes[at] & 0x80) at++;
  return at + 1;
}

// Where the fields stand in a record's bytes.
function fieldsOf(bytes) {
  if (bytes.toString('latin1', 0, 3) !== MAGIC) fail('the recorded run does not start with ' + MAGIC);
  const versionAt = 5;
  const version = bytes.toString('latin1', versionAt, versionAt + bytes[4]);
  const tagAt = varintEnd(bytes, versionAt + bytes[4]);
  const livesAt = varintEnd(bytes, varintEnd(bytes, tagAt + 8));
  return { version, versionAt, tagAt, livesAt };
}

// The bytes with their check made anew, as a record's maker would write them.
function checked(bytes) {
  const out = Buffer.from(bytes);
  out.writeUInt32LE(crc32(out.subarray(0, out.length - 4)), out.length - 4);
  return out;
}

// Every damage and foreign record from one recorded run: what the page is handed
// (a link's text or a file's bytes) and the error it must answer.
function damagedRuns(bytes) {
  const f = fieldsOf(bytes);
  const flipped = Buffer.from(bytes);
  flipped[flipped.length - 6] ^= 0x10;
  const otherTag = Buffer.from(bytes);
  otherTag[f.tagAt] ^= 0x01;
  const otherVersion = Buffer.from(bytes);
  otherVersion.write(f.version.replace(/\d/g, '9'), f.versionAt, 'latin1');
  const tooManyLives = Buffer.from(bytes);
  tooManyLives[f.livesAt] = MAX_LIVES_FIELD + 1;
  const text = (b) => b.toString('base64url');
  return [
    { name: 'a byte changed', link: text(flipped), error: 'damaged' },
    { name: 'cut short', link: text(bytes.subarray(0, bytes.length - 5)), error: 'cut-short' },
    { name: 'another build\'s tag', link: text(checked(otherTag)), error: 'other-build',
      names: [otherTag.readBigUInt64LE(f.tagAt).toString(16).padStart(16, '0'), f.version] },
    { name: 'another version', link: text(checked(otherVersion)), error: 'other-version',
      names: [f.version.replace(/\d/g, '9'), f.version] },
    { name: 'a field too large', link: text(checked(tooManyLives)), error: 'out-of-range' },
    { name: 'not base64', link: text(bytes).slice(0, 20) + '*' + text(bytes).slice(20), error: 'not-base64' },
    { name: 'an empty file', file: Buffer.alloc(0), error: 'empty' },
    { name: 'a file of garbage', file: Buffer.alloc(64, 0x55), error: 'not-a-run' },
    { name: 'a file too large', file: Buffer.alloc(1 << 19, 0x41), error: 'too-large' },
    { name: 'the run\'s file with a byte changed', file: flipped, error: 'damaged' },
  ];
}

// A record whose end its controls don't reach (its check made anew, as a forger
// would): the page plays it to the record's last pass and says the end differs,
// naming both ends, instead of "as it was played".
cases.altered_ends = async (s) => {
  await hashFlips(s);
  const played = await shortRun(s, 2000);
  const bytes = Buffer.from(await s.page.evaluate(() => [...window.quarvixRecorded.bytes]));
  const f = fieldsOf(bytes);
  const passesAt = f.tagAt + 8;
  const scoreAt = varintEnd(bytes, passesAt);
  const score = bytes[scoreAt] - 1;  // one byte: the short run's score + 1 is below 128
  if (bytes[scoreAt] & 0x80) fail('the short run scored too much for this test');
  const otherScore = Buffer.from(bytes);
  otherScore[scoreAt] = score + 2;  // 1 more than the run scored
  const gameOver = Buffer.from(bytes);
  gameOver[f.livesAt + 1] = 1;  // ended by game over, which this run's controls don't reach
  for (const [name, altered, names] of [['another score', otherScore, [String(score + 1), String(score)]],
    ['a game over', gameOver, []]]) {
    await s.page.goto('about:blank');
    await s.page.goto(s.url + '#' + checked(altered).toString('base64url'));
    const watched = await watchToEnd(s, 30000);
    console.log(name + ': ' + watched.text);
    if (watched.text.startsWith('The run as it was played')) fail(name + ': the page says the run ended as played');
    if (watched.passes !== played.passes) fail(name + ': ' + watched.passes + ' passes, the record holds ' + played.passes);
    sameFlips(name, watched.flips, played.flips);
    for (const n of names) if (!watched.text.includes(n)) fail(name + ': the message names no ' + n);
  }
  await s.expectNoConsoleErrors();
};

// Each damaged or foreign run, opened as a link or dropped as a file, gets its own
// plain message and plays not one pass; then Play yourself plays.
cases.damaged_and_foreign_runs = async (s) => {
  await s.startPlay();
  await pressEscape(s);
  const bytes = Buffer.from(await s.page.evaluate(() => [...window.quarvixRecorded.bytes]));
  const messages = new Map();
  for (const run of damagedRuns(bytes)) {
    await s.page.goto(s.url + (run.link !== undefined ? '#' + run.link : ''));
    if (run.file) {
      await s.waitForState('running');
      await dropFile(s, run.file, 'run.qrun');
    }
    await s.waitForState('failed', 10000);
    const seen = await s.page.evaluate(() => ({ error: document.body.dataset.refused,
      text: document.getElementById('message').textContent, passes: quarvixRun.quarvixPasses || 0 }));
    console.log(run.name + ': ' + seen.error + ': ' + seen.text);
    if (seen.error !== run.error) fail(run.name + ': the page answers ' + seen.error + ', not ' + run.error);
    if (seen.passes !== 0) fail(run.name + ': ' + seen.passes + ' passes played');
    for (const name of run.names || []) {
      if (!seen.text.includes(name)) fail(run.name + ': the message does not name ' + name);
    }
    if (messages.has(seen.text) && messages.get(seen.text) !== run.error) {
      fail(run.name + ': the same message as for ' + messages.get(seen.text));
    }
    messages.set(seen.text, run.error);
  }
  await s.page.click('#again');
  await s.waitForState('running');
  await s.expectNoConsoleErrors();
};

module.exports = { cases, hashFlips, endOf, pressEscape, shareLink, watchToEnd, sameFlips };
