// The pack's members, one list for both ends: web/site_build/site.js packs these and
// nothing else, and the page's tar reader (tar.js) accepts these and nothing else.
// The game's pictures are those it reads from images/ (docs/own-pictures.md); a name
// outside the list, a folder of its own or a ".." could only come from a pack that
// is not the site's.
'use strict';
const PACK_MEMBERS = Object.freeze(['quarvix.js', 'quarvix.wasm', ...['bullet1', 'bullet2', 'bullet3', 'bullet4',
  'destructions', 'enemy', 'lives', 'nums', 'score', 'ship', 'splash'].map((n) => 'images/' + n + '.bmp')]);
if (typeof module === 'object') module.exports = { PACK_MEMBERS };
