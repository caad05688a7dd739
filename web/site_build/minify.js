// Shortens one script for the site, as small as terser makes it without changing
// what it does: comments and spaces gone, local names one or two letters. Top-level
// names stay, as the page's scripts share them. Run by site.js, a process a script,
// since terser answers only asynchronously:
//   node web/site_build/minify.js FILE    the script, shortened, on standard output
'use strict';
const fs = require('fs');
const { minify } = require('terser');

(async () => {
  const result = await minify(fs.readFileSync(process.argv[2], 'utf8'),
    { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } });
  process.stdout.write(result.code);
})().catch((e) => {
  console.error(process.argv[2] + ': ' + e.message);
  process.exit(1);
});
