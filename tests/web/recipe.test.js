// Ctrl+F6 in the page: the picture and its recipe downloaded, the recipe drawing that picture
// again in pluvaro-sim to the last pixel beside the kept one, and the replay link that draws it again in another
// visitor's page, on the session's settings and not the visitor's.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const b = require('./pluvaro_browser');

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

test('Ctrl+F6 downloads the picture and a recipe that pluvaro-sim draws it from', async () => {
  const settings = b.settingsFile(12, 'J');
  const { page, errors, close } = await b.openPage(browser, site.url, settings);
  try {
    // A session with a key, changes of speed and a picture that grows.
    await b.framesPass(page, 10);
    const keyAt = await page.evaluate(() => window.pluvaroPage.shownAtMillis);
    await page.keyboard.press('Space');
    await page.keyboard.press('Control+F12');
    await b.canvasWhen(page, (shot) => shot.atMillis > keyAt + 3000, 'the picture');
    await page.keyboard.press('Control+F11');
    await b.framesPass(page, 20);

    const [picture, recipe] = await b.downloads(page, 2, () => page.keyboard.press('Control+F6'));
    assert.match(picture.name, /^pluvaro-\d{8}-\d{6}\.png$/);
    assert.equal(recipe.name, picture.name.replace(/png$/, 'sh'));
    await page.waitForFunction((name) => document.title === `Pluvaro \u2014 saved ${name} and .sh`,
                               picture.name);
    const script = recipe.bytes.toString('latin1');
    assert.match(script, /^#!\/bin\/sh\n/);
    assert.match(script, /--key [\d.]+=Space/);
    assert.match(script, /--cost-us [\d.]+=500 /);
    assert.match(script, /--cost-us [\d.]+=1000 /);

    const kept = await b.decodePng(page, picture.bytes);
    assert.ok(b.litPixels(kept).all > 100, 'the picture has grown');
    // Run where both were downloaded, the recipe adds its own picture beside the kept one.
    const drawn = await b.pictureOfRecipe(page, recipe, picture);
    assert.deepEqual([drawn.width, drawn.height], [kept.width, kept.height]);
    assert.ok(drawn.rgba.equals(kept.rgba), 'pluvaro-sim drew another picture from the recipe');
    // The page's stored settings are the ones the recipe starts from.
    assert.deepEqual(await b.storedSettings(page), settings);

    // The replay link, opened by a visitor whose own settings say mode 13, grows the same
    // picture to the same pixel at the same moment, and leaves the visitor's settings alone.
    const link = await page.getAttribute('#replay-link', 'href');
    assert.ok(await page.isVisible('#replay-link'));
    const fragment = link.slice(link.indexOf('#'));
    const own = b.settingsFile(13, 'N');
    const replayed = await b.replayedPicture(browser, site.url, fragment, own);
    // It ends at the moment of the recipe's shot.
    const until = /until=([\d.]+)/.exec(fragment)[1];
    assert.ok(script.includes(`--shot "${until}=$work/$picture"`));
    assert.ok(script.includes(`\npicture=${picture.name} `));
    assert.equal(Math.round(replayed.shot.atMillis * 1e6), Math.round(Number(until) * 1e9));
    assert.deepEqual([replayed.shot.width, replayed.shot.height], [kept.width, kept.height]);
    assert.ok(replayed.shot.rgba.equals(kept.rgba), 'the replay drew another picture');
    assert.deepEqual(replayed.stored, own);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// The gallery's rows (in docs/pluvaro-sim.md): each picture has a link to the replay of its row's
// settings, keys and moment in the page that scripts/serve-web serves.
function galleryRows() {
  const page = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'pluvaro-sim.md'), 'utf8');
  return page.split('\n').filter((line) => line.startsWith('| ') && line.includes('](gallery/'))
    .map((line) => {
      const [, fragment] = /\]\(http:\/\/127\.0\.0\.1:8080\/(#[^)]*)\)/.exec(line) || [];
      const [, format, args] = / \| `'([^']*)'` \| `([^`]*)` \|$/.exec(line);
      const settings = Buffer.from(format.replace(/\\0/g, '\0'), 'latin1');
      const words = args.split(' ');
      const keys = [];
      let until;
      for (let i = 0; i < words.length; i += 2) {
        if (words[i] === '--key') keys.push(words[i + 1]);
        if (words[i] === '--until') until = words[i + 1];
      }
      return { line, fragment, settings, keys, until: Number(until) };
    });
}

test('the gallery links each picture to a replay that plays as pluvaro-sim runs its row', async () => {
  const rows = galleryRows();
  assert.ok(rows.length > 0);
  for (const row of rows) {
    const cfg = [...row.settings].map((byte) => (/[A-Za-z0-9]/.test(String.fromCharCode(byte))
      ? String.fromCharCode(byte) : '%' + byte.toString(16).toUpperCase().padStart(2, '0'))).join('');
    const expected = ['#cfg=' + cfg, ...row.keys.map((key) => 'key=' + key), 'until=' + row.until];
    assert.equal(row.fragment, expected.join('&'), row.line);
  }
  // The shortest row with a key: the settings form.
  const row = rows.filter((r) => r.keys.length > 0).sort((x, y) => x.until - y.until)[0];
  const replayed = await b.replayedPicture(browser, site.url, row.fragment);
  assert.equal(replayed.shot.atMillis, row.until * 1000);
  assert.equal(replayed.stored, null);
  const { page, close } = await b.openPage(browser, site.url);
  try {
    const keys = row.keys.map((key) => key.split('=')).map(([at, name]) => [Number(at), name]);
    const simulated = await b.simPicture(page, { settings: row.settings, keys, atSeconds: row.until });
    assert.ok(replayed.shot.rgba.equals(simulated.rgba), 'the replay drew another picture');
  } finally {
    await close();
  }
});

test('a replay whose session ends before its picture says so', async () => {
  // Esc in the picture ends the program at 3 s.
  const cfg = [...b.settingsFile(12, 'N')].map((byte) => '%' + byte.toString(16).padStart(2, '0'));
  const { page, errors, close } = await b.openPage(browser, site.url, undefined, undefined,
                                                   `#cfg=${cfg.join('')}&key=3=Esc&until=5`);
  try {
    await page.waitForFunction(() => window.pluvaroPage.ended);
    assert.equal(await page.textContent('#report'), 'Pluvaro has ended.');
    assert.ok(await page.evaluate(() => window.pluvaroPage.shownAtMillis) < 5000);
    // A link that is not a session plays nothing and says why.
    await page.goto(site.url + '#dir=/tmp');
    await page.waitForFunction(() => window.pluvaroPage.ended);
    assert.equal(await page.evaluate(() => window.pluvaroPage.exitStatus), 2);
    assert.match(await page.textContent('#report'), /^pluvaro: the replay link cannot be played: /);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
