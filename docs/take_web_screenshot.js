// Remakes the pictures of the page in docs/browser.md: the browser version in
// Debian's headless Chromium, a few seconds into play (space held, sweeping left
// and right), at 1024 x 768, or as puppeteer's descriptor of DEVICE shows it (a
// phone: a finger held on the touch pad and swept, as a player would).
//   NODE_PATH=build/tests/web/npm/node_modules node docs/take_web_screenshot.js SITE OUT.png [DEVICE]
// SITE is what web/build made (./check leaves one in build/tests/web/site); DEVICE a
// name of puppeteer's KnownDevices, e.g. "Pixel 5" or "Pixel 5 landscape", taken at
// one device pixel per CSS pixel to keep the picture small.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { KnownDevices } = require('puppeteer-core');
const { launchChromium, serve } = require('../tests/web/chromium');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Space held, then left, right and left for 1.5 s each.
async function playByKeys(page) {
  await page.keyboard.down('Space');
  for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowLeft']) {
    await page.keyboard.down(key);
    await sleep(1500);
    await page.keyboard.up(key);
  }
}

// A finger on the pad (below the bar in portrait, beside the picture in landscape)
// swept left, right and left; still held for the picture.
async function playByTouch(page) {
  const [w, h, pad] = await page.evaluate(() => {
    const p = document.getElementById('pad').getBoundingClientRect();
    return [innerWidth, innerHeight, { x: p.left + p.width / 2, y: p.top + p.height / 2, w: p.width }];
  });
  const at = pad.w > 0 ? pad : { x: w / 2, y: h / 2, w: w / 4 };
  const finger = await page.touchscreen.touchStart(at.x, at.y);
  const reach = at.w / 3;
  for (const [from, to] of [[0, -1], [-1, 1], [1, -1]]) {
    for (let i = 1; i <= 30; i++) {
      await finger.move(at.x + reach * (from + (to - from) * i / 30), at.y);
      await sleep(50);
    }
  }
  return finger;
}

async function main() {
  const [site, out, device] = process.argv.slice(2);
  if (device && !KnownDevices[device]) throw new Error('puppeteer knows no device "' + device + '"');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quarvix-page-'));
  const server = await serve(() => path.resolve(site));
  const browser = await launchChromium(scratch);
  try {
    const page = await browser.newPage();
    if (device) {
      const d = KnownDevices[device];
      await page.emulate({ ...d, viewport: { ...d.viewport, deviceScaleFactor: 1 } });
    }
    await page.goto('http://127.0.0.1:' + server.address().port + '/');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
    if (device) {
      await page.touchscreen.tap(...await page.$eval('#fire', (e) => {
        const r = e.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }));
      await sleep(500);
      await playByTouch(page);
    } else {
      await playByKeys(page);
    }
    await page.screenshot({ path: out });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
