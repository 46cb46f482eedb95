// What the browser tests share: Debian's chromium started headless through playwright-core, the
// built site served on localhost, and readings of the page: its canvas, its downloads, its
// storage. Every wait is on a condition of the page (most of them on its frame counter).
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('../../scripts/serve-web');

const top = path.join(__dirname, '..', '..');
const site = process.env.PLUVARO_SITE || path.join(top, 'build', 'web', 'site');
const sim = process.env.PLUVARO_SIM || path.join(top, 'build', 'release', 'apps', 'pluvaro-sim');

const lightCyan = [85, 255, 255];
// The 16 standard colours of the EGA/VGA palette.
const standardColours = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0],
  [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85],
  [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

// The browser: CHROMIUM, or chromium found on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (missing) { /* not here */ }
    }
  }
  throw new Error('chromium is not on PATH (install the Debian package chromium, or set CHROMIUM)');
}

async function launchBrowser() {
  // Chromium's sandbox cannot start as root; a user's run keeps it.
  const runsAsRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !runsAsRoot,
    // A closed network: no background connections, which would be refused.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

async function serveSite() {
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    throw new Error(`no site in ${site}: build it with cmake --preset web && cmake --build --preset web`);
  }
  const server = await serve(site, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A page of its own (its own storage) whose canvas is `canvas` device pixels (640 x 480: a
// mode-12 picture lands on it pixel for pixel). `settings` (27 bytes), when given, is stored
// first. `fragment` ('#...') is the address's fragment: a replay link's session.
async function openPage(browser, url, settings, canvas = { width: 640, height: 480 }, fragment = '') {
  const context = await browser.newContext({ viewport: { width: 640, height: 600 }, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (failure) => errors.push(failure.message));
  if (settings !== undefined) {
    await page.goto(url + 'page.js');
    await page.evaluate((bytes) => localStorage.setItem('pluvaro.cfg', btoa(bytes)),
                        settings.toString('latin1'));
  }
  await page.goto(url + fragment);
  const nav = await page.evaluate(() => document.querySelector('nav').getBoundingClientRect().height);
  await page.setViewportSize({ width: canvas.width, height: canvas.height + Math.ceil(nav) });
  await page.waitForFunction(({ width, height }) => {
    const laid = window.pluvaroPage.layoutSize;
    return window.pluvaroPage.frames > 0 && laid !== null && laid[0] === width && laid[1] === height;
  }, canvas);
  return { page, errors, close: () => context.close() };
}

// The frame counter has moved on by `count` frames.
async function framesPass(page, count = 1) {
  const now = await page.evaluate(() => window.pluvaroPage.frames);
  await page.waitForFunction((target) => window.pluvaroPage.frames >= target, now + count);
}

// What the stage shows (RGBA), at its size in device pixels, and the emulated time of the frame
// shown: the canvas's picture, read at the canvas's own size, enlarged into the canvas's box on
// the black stage as the browser shows it (nearest neighbour, whole factors).
async function canvasPixels(page) {
  const shot = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const ratio = window.devicePixelRatio || 1;
    const stage = document.getElementById('stage').getBoundingClientRect();
    const box = screen.getBoundingClientRect();
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(stage.width * ratio);
    canvas.height = Math.round(stage.height * ratio);
    const shown = canvas.getContext('2d');
    shown.fillStyle = '#000';
    shown.fillRect(0, 0, canvas.width, canvas.height);
    shown.imageSmoothingEnabled = false;
    shown.drawImage(screen, Math.round((box.left - stage.left) * ratio),
                    Math.round((box.top - stage.top) * ratio), Math.round(box.width * ratio),
                    Math.round(box.height * ratio));
    const data = shown.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, rgba: btoa(text),
             atMillis: window.pluvaroPage.shownAtMillis };
  });
  return { ...shot, rgba: Buffer.from(shot.rgba, 'base64') };
}

// Waits, frame by frame, until `test` holds for the canvas; returns that canvas.
async function canvasWhen(page, test, what, timeoutMillis = 15000) {
  const deadline = Date.now() + timeoutMillis;
  for (;;) {
    const shot = await canvasPixels(page);
    if (test(shot)) return shot;
    if (Date.now() > deadline) throw new Error(`the canvas never showed ${what}`);
    await framesPass(page);
  }
}

// A PNG decoded by the browser: { width, height, rgba }.
async function decodePng(page, png) {
  const picture = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: image.width, height: image.height, rgba: btoa(text) };
  }, png.toString('base64'));
  return { ...picture, rgba: Buffer.from(picture.rgba, 'base64') };
}

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  const file = await download.path();
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(file) };
}

// Ctrl+F5: the screen as the page's PNG download, decoded.
async function keptPicture(page) {
  const png = await downloaded(page, () => page.keyboard.press('Control+F5'));
  return { name: png.name, ...(await decodePng(page, png.bytes)) };
}

// The downloads that `action` brings, once `count` have come: [{ name, bytes }] by name.
async function downloads(page, count, action) {
  const files = [];
  const handler = (download) => files.push(download);
  page.on('download', handler);
  try {
    await action();
    const deadline = Date.now() + 10000;
    while (files.length < count) {
      if (Date.now() > deadline) throw new Error(`${files.length} of ${count} downloads came`);
      await page.waitForTimeout(50);
    }
  } finally {
    page.off('download', handler);
  }
  const read = await Promise.all(files.map(async (download) => (
    { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) })));
  return read.sort((x, y) => x.name.localeCompare(y.name));
}

// A replay link's page, on a storage that holds `stored`: its last screen once the replay has
// ended, and what the storage holds then.
async function replayedPicture(browser, url, fragment, stored) {
  const { page, errors, close } = await openPage(browser, url, stored, undefined, fragment);
  try {
    await page.waitForFunction(() => window.pluvaroPage.ended, null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => window.pluvaroPage.exitStatus), 0);
    assert.equal(await page.textContent('#report'), 'The replay has reached its picture.');
    const shot = await canvasPixels(page);
    assert.deepEqual(errors, []);
    return { shot, stored: await storedSettings(page) };
  } finally {
    await close();
  }
}

// Runs a downloaded recipe in the folder where it was downloaded with its picture (both
// downloads, { name, bytes }), with the release build's pluvaro-sim first on PATH. The recipe
// must leave the kept picture as it was and add only its own beside it, under the kept one's
// name with -replay; gives that picture, decoded.
async function pictureOfRecipe(page, recipe, picture) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pluvaro-recipe-'));
  try {
    fs.writeFileSync(path.join(folder, picture.name), picture.bytes);
    fs.writeFileSync(path.join(folder, recipe.name), recipe.bytes);
    execFileSync('sh', [recipe.name], {
      cwd: folder, env: { ...process.env, PATH: `${path.dirname(sim)}${path.delimiter}${process.env.PATH}` },
    });
    const drawn = picture.name.replace(/\.png$/, '-replay.png');
    assert.deepEqual(fs.readdirSync(folder).sort(), [picture.name, recipe.name, drawn].sort());
    assert.ok(fs.readFileSync(path.join(folder, picture.name)).equals(picture.bytes),
              'the recipe overwrote the kept picture');
    return await decodePng(page, fs.readFileSync(path.join(folder, drawn)));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// pluvaro.cfg of 27 bytes with the given screen mode and intro (J or N), the rest the defaults.
const settingsFile = (mode, intro) =>
  Buffer.from(`${String(mode).padStart(3)}\0 1 \0 2 \0 0 \0N  \0 1 \0${intro}  `, 'latin1');

async function storedSettings(page) {
  const text = await page.evaluate(() => localStorage.getItem('pluvaro.cfg'));
  return text === null ? null : Buffer.from(text, 'base64');
}

function colourAt(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const isBlack = (c) => c[0] === 0 && c[1] === 0 && c[2] === 0;
const isStandard = (c) => standardColours.some((s) => same(s, c));

// Pixels of `colour` in the rectangle.
function countColour(picture, colour, left, top, width, height) {
  let count = 0;
  for (let y = top; y < top + height; ++y) {
    for (let x = left; x < left + width; ++x) if (same(colourAt(picture, x, y), colour)) ++count;
  }
  return count;
}

function litPixels(picture) {
  const lit = { all: 0, beyondSixteen: 0 };
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const c = colourAt(picture, x, y);
      if (isBlack(c)) continue;
      ++lit.all;
      if (!isStandard(c)) ++lit.beyondSixteen;
    }
  }
  return lit;
}

// pluvaro-sim's picture at `atSeconds` of a run in a fresh folder holding `settings` (none: the
// program writes its defaults), with `keys` ([seconds, name]) typed.
function simPicture(page, { settings, keys = [], atSeconds }) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pluvaro-web-'));
  try {
    if (settings !== undefined) fs.writeFileSync(path.join(folder, 'pluvaro.cfg'), settings);
    const shot = path.join(folder, 'shot.png');
    const at = atSeconds.toFixed(6);
    execFileSync(sim, ['--dir', folder, ...keys.flatMap(([t, name]) => ['--key', `${t.toFixed(6)}=${name}`]),
                       '--shot', `${at}=${shot}`, '--until', at]);
    return decodePng(page, fs.readFileSync(shot));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = {
  site, lightCyan, launchBrowser, serveSite, openPage, framesPass, canvasPixels, canvasWhen,
  decodePng, downloaded, downloads, keptPicture, pictureOfRecipe, replayedPicture, settingsFile,
  storedSettings,
  countColour, litPixels, simPicture,
};
