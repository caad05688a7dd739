// Remakes the picture of a run's end in docs/runs.md: the browser version in
// Debian's headless Chromium at 1024 x 768, a few seconds of play by the keys (space
// held, sweeping left and right), Escape, then Share pressed, so that the end shows
// its buttons and the run's link.
//   NODE_PATH=build/tests/web/npm/node_modules node docs/take_run_end_screenshot.js SITE OUT.png
// SITE is what web/build made (./check leaves one in build/tests/web/site).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium, serve } = require('../tests/web/chromium');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const [site, out] = process.argv.slice(2);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quarvix-page-'));
  const server = await serve(() => path.resolve(site));
  const browser = await launchChromium(scratch);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto('http://127.0.0.1:' + server.address().port + '/');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
    await page.keyboard.down('Space');
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowLeft']) {
      await page.keyboard.down(key);
      await sleep(1200);
      await page.keyboard.up(key);
    }
    await page.keyboard.up('Space');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 10000 });
    await page.click('#share');
    await page.waitForFunction(() => !document.getElementById('share-note').hidden, { timeout: 5000 });
    await page.mouse.move(0, 0);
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
