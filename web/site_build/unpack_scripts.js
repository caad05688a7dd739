// The one script written into the site's page: it unpacks the page's own scripts,
// which site.js packs into the text below as one gzip file in base64 (a plain
// static server compresses nothing, and as text they would be two thirds of the
// first load's page), and runs them as one script from a Blob URL, which the page's
// policy allows. They run in the order index.html lists them, as they did inline.
'use strict';
(async () => {
  const say = (text) => { document.getElementById('message').textContent = text; };
  if (typeof DecompressionStream === 'undefined') {
    say('This browser cannot run the game (it has no DecompressionStream); a current browser can.');
    return;
  }
  const packed = Uint8Array.from(atob('@PAGE_SCRIPTS@'), (c) => c.charCodeAt(0));
  const scripts = await new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'))).blob();
  const script = document.createElement('script');
  script.src = URL.createObjectURL(new Blob([scripts], { type: 'text/javascript' }));
  document.body.append(script);
})();
