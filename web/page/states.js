// The page's states, one set of names, and what the page shows of where it is: the
// body's data-state (the style sheet and the tests read it), the overlay's words
// over the kept picture, and the download's progress in the overlay and the tab's
// title. Every other script sets the state through pageStatus.
'use strict';
const PageState = Object.freeze({
  LOADING: 'loading',  // the site coming, or a run starting
  RUNNING: 'running',  // a run on: the game reads its keys
  WATCHING: 'watching',  // a recorded run played back: the watching buttons in the bar
  ENDED: 'ended',      // a run over: its last frame kept, "Play again" offered
  FAILED: 'failed',    // the site or a run could not go on; the message says why
});

const pageStatus = (() => {
  const overlay = document.getElementById('overlay');
  const message = document.getElementById('message');
  const again = document.getElementById('again');
  let bar = null;
  const MESSAGE_MAX = 400;  // characters of a message shown
  const ANNOUNCED_STEP = 25;  // per cent of the download between two announcements

  // A message as the page shows it: no control characters but line breaks, and
  // short, whatever a damaged file or a stray script put into it.
  function printable(text) {
    const plain = String(text).replace(/[^\n\x20-\x7e\u00a0-\uffff]/g, '?');
    return plain.length > MESSAGE_MAX ? plain.slice(0, MESSAGE_MAX - 1) + '…' : plain;
  }

  function set(state) {
    if (!Object.values(PageState).includes(state)) throw new Error('no page state "' + state + '"');
    document.body.dataset.state = state;
  }

  function say(text) {
    message.textContent = text;
    overlay.hidden = false;
  }

  // The download's progress: got of total bytes (total 0 when the server didn't say).
  // The message is what a screen reader announces (the page's live region), so its
  // words change only every ANNOUNCED_STEP per cent; the bar and the tab's title follow
  // every chunk.
  function progress(got, total) {
    const percent = total ? Math.min(100, Math.floor((100 * got) / total)) : null;
    const text = percent === null ? Math.round(got / 1024) + ' KB' : percent + ' %';
    const step = percent === null ? '' : ' ' + ANNOUNCED_STEP * Math.floor(percent / ANNOUNCED_STEP) + ' %';
    if (message.textContent !== 'Loading…' + step) say('Loading…' + step);
    document.title = 'Quarvix (loading ' + text + ')';
    if (!bar) {
      bar = document.createElement('progress');
      bar.max = 100;
      bar.setAttribute('aria-label', 'Loading');
      message.after(bar);
    }
    if (percent === null) bar.removeAttribute('value'); else bar.value = percent;
  }

  function progressDone() {
    if (bar) bar.remove();
    bar = null;
    document.title = 'Quarvix';
  }

  return Object.freeze({
    now: () => document.body.dataset.state,
    loading(text) {
      set(PageState.LOADING);
      say(text);
      again.hidden = true;
    },
    progress,
    running() {
      set(PageState.RUNNING);
      progressDone();
      message.textContent = '';
      overlay.hidden = true;
      again.hidden = true;
    },
    watching() {
      set(PageState.WATCHING);
      progressDone();
      message.textContent = '';
      overlay.hidden = true;
      again.hidden = true;
    },
    ended(text) {
      set(PageState.ENDED);
      say(text);
      again.textContent = 'Play again';
      again.hidden = false;
      again.focus();
    },
    // button: what "Play again" says meanwhile, "Load again" when the site never loaded.
    failed(text, button = 'Play again') {
      progressDone();
      set(PageState.FAILED);
      say(printable(text));
      again.textContent = button;
      again.hidden = false;
      again.focus();
    },
  });
})();
