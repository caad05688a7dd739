// One run at a time, whatever else the page's scripts or strangers' do: stray errors
// and rejections at the title, in play and after the end, and a second start while a
// run is on. After each, exactly one run (or none, once it has stopped) advances, the
// page says "failed" only when none does, and "Play again" gives one new run that the
// canvas shows. A case of page_test.js (listed in page_cases.txt).
'use strict';
const t = require('./page_test.js');

// Every instance the page makes, in window.allRuns (run in the page before its
// scripts): the engine's factory, wrapped as the engine's script defines it.
function noteRuns() {
  window.allRuns = [];
  let factory;
  Object.defineProperty(window, 'createQuarvix', {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = (config) => {
        window.allRuns.push(config);
        return made(config);
      };
    },
  });
}

// How each trouble is made in the page, and whether the run it meets goes on.
const TROUBLES = {
  // A script of the page's origin other than the game's, as an extension's might be.
  'an error of another script': {
    goesOn: true,
    make: () => {
      const url = URL.createObjectURL(new Blob(['setTimeout(() => { throw new Error("stray"); });'],
        { type: 'text/javascript' }));
      const script = document.createElement('script');
      script.src = url;
      document.head.append(script);
    },
  },
  'a rejection nobody handles': {
    goesOn: true,
    make: () => { Promise.reject(new Error('stray rejection')); },
  },
  // Thrown inside the game's pass, as a fault of its own would be.
  'an error of the game': {
    goesOn: false,
    make: () => { quarvixRun.onPassDone = () => { throw new Error('the game broke'); }; },
  },
  // "Play again" pressed while a run is on, as another of the page's controls may.
  'a second start': {
    goesOn: 'replaced',
    make: () => document.getElementById('again').click(),
  },
};

// The runs whose pass count moves over half a second.
async function advancing(s) {
  const counts = () => s.page.evaluate(() => window.allRuns.map((r) => r.quarvixPasses || 0));
  const before = await counts();
  await t.sleep(500);
  const after = await counts();
  return after.map((n, i) => (n > (before[i] || 0) ? i : -1)).filter((i) => i >= 0);
}

// The newest run alone advances, and the canvas shows its title and keeps it.
async function oneNewRun(s, what) {
  const splash = await s.title();
  const runs = await s.page.evaluate(() => window.allRuns.length);
  const moving = await advancing(s);
  if (moving.join() !== String(runs - 1)) t.fail(what + ': runs ' + JSON.stringify(moving) + ' of ' + runs + ' advance');
  if (t.differing(await s.canvas(), splash) !== 0) t.fail(what + ': the canvas left the new run\'s title');
}

async function reach(s, phase) {
  await s.page.goto(s.url);
  if (phase === 'at the title') {
    await s.title();
  } else {
    await s.startPlay();
    if (phase === 'after the end') {
      await s.page.keyboard.press('Escape');
      await s.waitForState('ended', 5000);
    }
  }
}

const cases = {
  async one_run_at_a_time(s) {
    await s.page.evaluateOnNewDocument(noteRuns);
    for (const phase of ['at the title', 'in play', 'after the end']) {
      for (const [trouble, { goesOn, make }] of Object.entries(TROUBLES)) {
        const what = trouble + ' ' + phase;
        await reach(s, phase);
        const runs = await s.page.evaluate(() => window.allRuns.length);
        const live = phase !== 'after the end';
        await s.page.evaluate(make);
        if (goesOn === 'replaced') {
          await oneNewRun(s, what);
          continue;
        }
        await t.sleep(300);
        const moving = await advancing(s);
        const state = await s.state();
        const expected = live && goesOn ? [runs - 1] : [];
        if (moving.join() !== expected.join()) t.fail(what + ': runs ' + JSON.stringify(moving) + ' advance');
        const wanted = !live ? 'ended' : goesOn ? 'running' : 'failed';
        if (state !== wanted) t.fail(what + ': the page is ' + state + ', not ' + wanted);
        if (state === 'failed') {
          const said = await t.endText(s);
          if (!said.startsWith('The game stopped: ')) t.fail(what + ': the page says "' + said + '"');
          if (await s.page.evaluate(() => document.activeElement.id) !== 'again') t.fail(what + ': no focus on Play again');
        }
        if (state === 'running') {
          await s.page.keyboard.press('Escape');
          await s.waitForState('ended', 5000);
        }
        await s.page.click('#again');
        await oneNewRun(s, what + ', then Play again');
      }
    }
  },
};

module.exports = { cases };
