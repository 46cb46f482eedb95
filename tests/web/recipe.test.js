// Ctrl+F6 in the page: the picture and its recipe downloaded, the recipe drawing that picture
// again in pluvaro-sim to the last pixel.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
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
    const drawn = await b.pictureOfRecipe(page, script, picture.name);
    assert.deepEqual([drawn.width, drawn.height], [kept.width, kept.height]);
    assert.ok(drawn.rgba.equals(kept.rgba), 'pluvaro-sim drew another picture from the recipe');
    // The page's stored settings are the ones the recipe starts from.
    assert.deepEqual(await b.storedSettings(page), settings);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
