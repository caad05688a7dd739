// Firefox ESR for the page tests: Debian's firefox-esr, headless, with a profile of
// its own, driven by puppeteer-core over WebDriver BiDi; downloads land in the
// given folder without a question.
'use strict';
const puppeteer = require('puppeteer-core');

function launchFirefox(downloads) {
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.QUARVIX_FIREFOX || '/usr/bin/firefox-esr',
    headless: true, protocolTimeout: 60000, defaultViewport: { width: 1024, height: 768 },
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.alwaysOpenPanel': false,
    } });
}

module.exports = { launchFirefox };
