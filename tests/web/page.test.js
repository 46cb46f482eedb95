// The browser page in Debian's chromium, used as a visitor would: the title screen, a key, the
// picture as dense as pluvaro-sim's at the same moment, the settings form, a screen mode saved to
// the page's storage and still there after a reload, the page's own keys and links, and the end.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const b = require('./pluvaro_browser');

// The six texts of the title screen: text row and column (from 1) and their characters.
const titleTexts = [
  [9, 29, 'Pluvaro &'],
  [10, 35, 'Screen Saver'],
  [12, 38, 'Zov 94'],
  [15, 32, 'druk op een toets...'],
  [22, 25, 'F1 = Instellingen  Esc = Stoppen'],
  [25, 16, 'De mens die weinig zegt, spreekt twee lettergrepen'],
];

// Light cyan pixels in the 8 x 16 cells of a text of mode 12.
function cyanOfText(shot, [row, column, text]) {
  return b.countColour(shot, b.lightCyan, (column - 1) * 8, (row - 1) * 16, text.length * 8, 16);
}
// A glyph of the 8 x 16 font lights well over 8 of its pixels.
const inkOf = (text) => 8 * text.replace(/ /g, '').length;

const settingsFile = b.settingsFile;

let browser;
let site;
test.before(async () => {
  browser = await b.launchBrowser();
  site = await b.serveSite();
});
test.after(async () => {
  await browser?.close();
  site?.server.close();
});

test('a first visit: title screen, picture, settings form, mode 13 stored and kept', async () => {
  const { page, errors, close } = await b.openPage(browser, site.url);
  try {
    const title = await b.canvasWhen(page, (shot) => titleTexts.every(
        (text) => cyanOfText(shot, text) >= inkOf(text[2])), 'the title screen\'s texts');
    assert.ok(title);

    // A key dismisses the title screen; the picture that follows is as dense as pluvaro-sim's
    // at the same moment of a run with the same key at the same time.
    const keyAt = (await page.evaluate(() => window.pluvaroPage.shownAtMillis)) / 1000;
    await page.keyboard.press('Space');
    // (The picture's first dots fall where the middle texts stood, some of them light cyan.)
    await b.canvasWhen(page, (shot) => titleTexts.every(
        (text) => cyanOfText(shot, text) < inkOf(text[2]) / 4), 'the title screen gone');
    let litBefore = 0;
    for (const after of [4, 10]) {
      const picture = await b.canvasWhen(page, (shot) => shot.atMillis >= 1000 * (keyAt + after),
                                         `the picture ${after} s after the key`, 20000);
      const simulated = await b.simPicture(page, { keys: [[keyAt, 'Space']],
                                                   atSeconds: picture.atMillis / 1000 });
      const lit = b.litPixels(picture), simLit = b.litPixels(simulated).all;
      assert.ok(simLit > 100, `pluvaro-sim's picture has ${simLit} lit pixels`);
      assert.ok(lit.all >= simLit / 2 && lit.all <= simLit * 1.5,
                `${after} s after the key the page's picture has ${lit.all} lit pixels, ` +
                `pluvaro-sim's ${simLit}`);
      assert.equal(lit.beyondSixteen, 0);
      assert.ok(lit.all > litBefore, 'the picture grows');
      litBefore = lit.all;
    }

    // F1 shows the form; 1, 3, Enter sets screen mode 13, Esc saves it and restarts the picture.
    await page.keyboard.press('F1');
    await b.canvasWhen(page, (shot) => cyanOfText(shot, [4, 4, 'Instellingen:']) >= inkOf('Instellingen:'),
                       'the settings form');
    for (const key of ['1', '3', 'Enter', 'Escape']) await page.keyboard.press(key);
    await page.waitForFunction(() => {
      const text = localStorage.getItem('pluvaro.cfg');
      return text !== null && atob(text).startsWith(' 13');
    });
    let kept = await b.keptPicture(page);
    assert.match(kept.name, /^pluvaro-\d{8}-\d{6}\.png$/);
    assert.deepEqual([kept.width, kept.height], [320, 200]);
    // The mode-13 picture has colours beyond the 16 once it has drawn a while.
    for (let tries = 0; b.litPixels(kept).beyondSixteen === 0; ++tries) {
      assert.ok(tries < 20, 'the mode-13 picture never showed a colour beyond the 16');
      await b.framesPass(page, 30);
      kept = await b.keptPicture(page);
    }
    assert.equal((await b.storedSettings(page)).length, 27);

    // After a reload the stored file still says mode 13, and the program starts in it.
    await page.reload();
    await page.waitForFunction(() => window.pluvaroPage.frames > 0);
    assert.equal((await b.storedSettings(page)).toString('latin1'), settingsFile(13, 'J').toString('latin1'));
    await b.canvasWhen(page, (shot) => cyanOfText(shot, titleTexts[0]) > 0, 'the title screen');
    await page.keyboard.press('Space');
    await b.framesPass(page, 5);
    kept = await b.keptPicture(page);
    assert.deepEqual([kept.width, kept.height], [320, 200]);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the site stays under a megabyte', () => {
  const fs = require('fs');
  const path = require('path');
  const bytes = fs.readdirSync(b.site).reduce(
      (sum, name) => sum + fs.statSync(path.join(b.site, name)).size, 0);
  assert.ok(bytes < 1000000, `the site has ${bytes} bytes`);
});

test('the module starts without streaming compilation and from a server that does not say ' +
     'application/wasm; a missing one is told', async () => {
  const asServed = async (route) => route.fulfill({ response: await route.fetch() });
  const cases = [
    { what: 'as application/octet-stream', starts: true,
      serve: async (route) => route.fulfill({ body: await (await route.fetch()).body(),
                                              contentType: 'application/octet-stream' }) },
    { what: 'to a browser without WebAssembly.compileStreaming', starts: true, serve: asServed,
      before: () => { delete WebAssembly.compileStreaming; } },
    { what: 'as a 404', starts: false, told: /^pluvaro: the program cannot start: .*404/,
      serve: (route) => route.fulfill({ status: 404, contentType: 'text/plain', body: 'not found' }) },
  ];
  for (const { what, starts, told, serve, before } of cases) {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      if (before) await page.addInitScript(before);
      await page.route('**/pluvaro.wasm', serve);
      await page.goto(site.url);
      await page.waitForFunction(() => window.pluvaroPage.frames > 0 || window.pluvaroPage.ended);
      const { frames, exitStatus, report } = await page.evaluate(() => ({
        ...window.pluvaroPage, report: document.getElementById('report').textContent }));
      if (starts) {
        assert.ok(frames > 0 && exitStatus === null, `pluvaro.wasm ${what}: ${report}`);
      } else {
        assert.equal(exitStatus, 1, `pluvaro.wasm ${what}`);
        assert.match(report, told);
      }
    } finally {
      await context.close();
    }
  }
});

// A browser fetches no program for index.html opened as a file: the page says how to serve it
// instead of the fetch's own "Failed to fetch".
test('index.html opened as a file says to serve it with scripts/serve-web', async () => {
  const { pathToFileURL } = require('url');
  const path = require('path');
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(path.join(b.site, 'index.html')).href);
    await page.waitForFunction(() => window.pluvaroPage.ended, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.pluvaroPage.exitStatus), 1);
    const report = await page.textContent('#report');
    assert.match(report, /^pluvaro: this page is opened as a file, .*run scripts\/serve-web /);
    assert.doesNotMatch(report, /Failed to fetch/);
  } finally {
    await context.close();
  }
});

test('a replay link beyond what a host records is refused with its line, at once', async () => {
  const refused = 'pluvaro: the replay link cannot be played: cost-us: ';
  const bounds = ' is not the cost of a poll at a speed a host runs at (from 0.002 to 8000 microseconds)';
  const cases = [
    // Far below the quickest pass of any machine: the page would take minutes per second.
    { fragment: '#cost-us=0.001&until=250', line: refused + '0.001' + bounds },
    // A day per poll.
    { fragment: '#cost-us=86400000000', line: refused + '86400000000' + bounds },
  ];
  for (const { fragment, line } of cases) {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(site.url + fragment);
      await page.waitForFunction(() => window.pluvaroPage.ended, null, { timeout: 10000 });
      assert.equal(await page.evaluate(() => window.pluvaroPage.exitStatus), 2, fragment);
      assert.equal(await page.textContent('#report'), line, fragment);
    } finally {
      await context.close();
    }
  }
});

test('scripts/serve-web answers HEAD as GET, without the body, and refuses other methods', async () => {
  const get = await fetch(site.url);
  const head = await fetch(site.url, { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(head.headers.get('content-type'), get.headers.get('content-type'));
  assert.equal(head.headers.get('content-length'), String((await get.arrayBuffer()).byteLength));
  assert.equal((await head.arrayBuffer()).byteLength, 0);
  assert.equal((await fetch(site.url + 'no-such-file', { method: 'HEAD' })).status, 404);
  assert.equal((await fetch(site.url, { method: 'POST' })).status, 405);
});

test('the picture is enlarged by whole factors with crisp pixels, as the window does', async () => {
  const canvas = { width: 1280, height: 960 };
  const { page, errors, close } = await b.openPage(browser, site.url, undefined, canvas);
  try {
    // The title screen stands still once its preview has finished: then every canvas pixel is
    // the picture's pixel below it, each picture pixel a 2 x 2 block.
    const enlarged = (shot, kept) => {
      for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          const i = (y * shot.width + x) * 4, j = ((y >> 1) * kept.width + (x >> 1)) * 4;
          if (shot.rgba.readUInt32LE(i) !== kept.rgba.readUInt32LE(j)) return false;
        }
      }
      return true;
    };
    const deadline = Date.now() + 15000;
    for (;;) {
      const kept = await b.keptPicture(page);
      assert.deepEqual([kept.width, kept.height], [640, 480]);
      if (enlarged(await b.canvasPixels(page), kept)) break;
      assert.ok(Date.now() < deadline, 'the canvas never showed the picture enlarged twice');
      // A still screen draws no new frames to wait for: look again a little later.
      await page.waitForTimeout(200);
    }
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('Esc ends the program: the page keeps its last screen and starts it again', async () => {
  const { page, errors, close } = await b.openPage(browser, site.url, settingsFile(12, 'N'));
  try {
    await b.canvasWhen(page, (shot) => b.litPixels(shot).all > 0, 'the picture');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.pluvaroPage.ended);
    assert.equal(await page.evaluate(() => window.pluvaroPage.exitStatus), 0);
    // The program left the text screen cleared, which the canvas shows.
    assert.equal(b.litPixels(await b.canvasPixels(page)).all, 0);
    assert.ok(await page.isVisible('#restart'));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    await Promise.all([page.waitForEvent('load'), page.keyboard.press('Enter')]);
    await page.waitForFunction(() => window.pluvaroPage.frames > 0 && !window.pluvaroPage.ended);
    await b.canvasWhen(page, (shot) => b.litPixels(shot).all > 0, 'the picture again');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the page takes its keys from the browser and keeps its own from the program', async () => {
  const { page, errors, close } = await b.openPage(browser, site.url, settingsFile(12, 'N'));
  try {
    await page.evaluate(() => {
      window.seenKeys = [];
      window.addEventListener('keydown', (e) => window.seenKeys.push([e.key, e.defaultPrevented]));
    });
    for (const key of ['F5', 'Control+r', 'Tab', 'Backspace', 'ArrowUp', 'Shift']) {
      await page.keyboard.press(key);
    }
    assert.deepEqual(await page.evaluate(() => window.seenKeys), [
      ['F5', true], ['Control', false], ['r', true], ['Tab', true], ['Backspace', true],
      ['ArrowUp', true], ['Shift', false],
    ]);
    // The speed keys change the emulated PC's speed, shown in the title.
    assert.equal(await page.title(), 'Pluvaro \u2014 1 pass/ms');
    await page.keyboard.press('Control+F12');
    await page.waitForFunction(() => document.title === 'Pluvaro \u2014 2 pass/ms');
    await page.keyboard.press('Control+F11');
    await page.keyboard.press('Control+F11');
    await page.waitForFunction(() => document.title === 'Pluvaro \u2014 0.5 pass/ms');
    // A double click asks for full screen, Alt+Enter leaves it.
    await page.dblclick('#screen');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    // None of them reached the program, which still draws its picture in mode 12.
    await b.framesPass(page, 5);
    const kept = await b.keptPicture(page);
    assert.deepEqual([kept.width, kept.height], [640, 480]);
    await page.waitForFunction((name) => document.title === 'Pluvaro \u2014 saved ' + name, kept.name);
    assert.equal(await page.evaluate(() => window.pluvaroPage.ended), false);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a file loaded through the page replaces the stored one; the stored one downloads', async () => {
  const { page, errors, close } = await b.openPage(browser, site.url);
  try {
    const load = async (buffer) => {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#load-settings')]);
      await Promise.all([page.waitForEvent('load'),
                         chooser.setFiles({ name: 'pluvaro.cfg', mimeType: 'application/octet-stream', buffer })]);
      await page.waitForFunction(() => window.pluvaroPage.frames > 0);
    };
    const file = settingsFile(13, 'N');
    await load(file);
    await b.framesPass(page, 5);
    const kept = await b.keptPicture(page);
    assert.deepEqual([kept.width, kept.height], [320, 200]);
    const saved = await b.downloaded(page, () => page.click('#save-settings'));
    assert.equal(saved.name, 'pluvaro.cfg');
    assert.deepEqual(saved.bytes, file);

    // A file that is not the program's is stored as it came and read by the program as the
    // file on disk would be (pluvaro-sim shows the same black text screen with it).
    await load(Buffer.from('rommel'));
    assert.deepEqual(await b.storedSettings(page), Buffer.from('rommel'));
    assert.equal(await page.evaluate(() => window.pluvaroPage.ended), false);
    // The title says what the program reads from it, with which nothing is drawn.
    await page.waitForFunction(() => document.title.includes('pluvaro.cfg holds screen mode 0'));
    // The way back: the default settings, written by the program again.
    await Promise.all([page.waitForEvent('load'), page.click('#reset-settings')]);
    await page.waitForFunction(() => localStorage.getItem('pluvaro.cfg') !== null);
    assert.deepEqual(await b.storedSettings(page), settingsFile(12, 'J'));
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
