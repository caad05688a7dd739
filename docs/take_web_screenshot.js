// Remakes the README's picture of the page: the browser version in Debian's headless
// Chromium at 1024 x 768, a few seconds into play (space held, sweeping left and right).
//   NODE_PATH=build/tests/web/npm/node_modules node docs/take_web_screenshot.js SITE OUT.png
// SITE is what web/build made (./check leaves one in build/tests/web/site).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium, serve } = require('../tests/web/chromium');

async function main() {
  const [site, out] = process.argv.slice(2);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quarvix-page-'));
  const server = await serve(() => path.resolve(site));
  const browser = await launchChromium(scratch);
  try {
    const page = await browser.newPage();
    await page.goto('http://127.0.0.1:' + server.address().port + '/');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
    await page.keyboard.down('Space');
    for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowLeft']) {
      await page.keyboard.down(key);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await page.keyboard.up(key);
    }
    await page.screenshot({ path: out });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main();
