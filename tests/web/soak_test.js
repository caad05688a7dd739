// The page's soak (run by page_test.js, which lists it in page_cases.txt): run after
// run with "Play again", and not one line in the console, of any kind: the game's
// printed lines are for the page's message. A browser reports
// the GL calls a page gets wrong as warnings there, the state one run leaves behind
// for the next among them.
'use strict';
const t = require('./page_test.js');

const RUNS = 6;
// What headless Chromium says of itself, whatever the page: that its WebGL is
// software, and that its software compositing reads each shown WebGL frame back.
const THE_BROWSERS_OWN = [/^Automatic fallback to software WebGL has been deprecated/,
  /^GL Driver Message \(OpenGL, Performance, \w+, \w+\): GPU stall due to ReadPixels( \(this message will no longer repeat\))?$/];

const cases = {
  async play_again_soak(s) {
    const said = [];
    s.page.on('console', (m) => {
      const text = m.text().replace(/^\[[^\]]*\]/, '');
      if (THE_BROWSERS_OWN.some((r) => r.test(text))) return;
      said.push(m.type() + ': ' + m.text());
    });
    for (let run = 1; run <= RUNS; run++) {
      await s.waitForState('running');
      await s.page.keyboard.down(t.SPACE);
      await s.page.waitForFunction(() => quarvixRun._quarvixGameStatus(0) > 0, { timeout: 10000 });
      await t.sleep(1000);
      await s.page.keyboard.up(t.SPACE);
      await s.page.keyboard.press('Escape');
      await s.waitForState('ended', 5000);
      if (said.length) t.fail('run ' + run + ' of ' + RUNS + ': the console says\n' + said.join('\n'));
      if (run < RUNS) await s.page.click('#again');
    }
    await s.expectNoConsoleErrors();
  },
};

module.exports = { cases };
