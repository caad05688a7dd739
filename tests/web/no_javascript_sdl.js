// The page's script holds none of Emscripten's JavaScript SDL (library_sdl.js): the
// game's SDL is Debian's, in the WebAssembly. Any of its functions linked in would
// show as a JavaScript function named _SDL_..., and its state as SDL.surfaces.
//   node no_javascript_sdl.js SITE
'use strict';
const { readSite } = require('../../web/site_build/site.js');

const script = readSite(process.argv[2]).engine.js.toString('utf8');
const found = [...new Set(script.match(/function _SDL_\w+|\bSDL\.surfaces\b/g) || [])];
if (found.length) {
  console.error("the page's script links Emscripten's JavaScript SDL: " + found.join(', '));
  process.exit(1);
}
console.log("no part of Emscripten's JavaScript SDL in the page's script (" + script.length + ' bytes)');
