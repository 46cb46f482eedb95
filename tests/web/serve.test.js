// scripts/serve-web asked by plain HTTP requests, no browser: it serves a temporary site of a few
// files, turns away what lies outside it (by ../ or by a link), answers a request it cannot read
// with 400 and a fault inside a request with 500, and goes on serving after each of them.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve } = require('../../scripts/serve-web');

// A folder with the site and, beside it, a secret that no request may reach.
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'pluvaro-serve-'));
const site = path.join(top, 'site');
const page = '<!doctype html><title>page</title>';
const secret = 'not for the visitors';
fs.mkdirSync(path.join(site, 'inner'), { recursive: true });
fs.writeFileSync(path.join(site, 'index.html'), page);
fs.writeFileSync(path.join(site, 'inner', 'page.html'), page);
fs.writeFileSync(path.join(top, 'secret.txt'), secret);
fs.symlinkSync('../secret.txt', path.join(site, 'link.txt'));
fs.symlinkSync('..', path.join(site, 'up'));
fs.symlinkSync('inner/page.html', path.join(site, 'inside.html'));

let server;
let port;
test.before(async () => {
  server = await serve(site, 0);
  port = server.address().port;
});
test.after(() => {
  server?.close();
  fs.rmSync(top, { recursive: true, force: true });
});

// A GET of `target` exactly as written (no client normalises it): its status and body.
function get(target) {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: '127.0.0.1', port, path: target, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode,
                                         body: Buffer.concat(chunks).toString() }));
    });
    request.on('error', reject);
  });
}

// The page is still served: the server outlived whatever came before.
async function stillServes(after) {
  const { status, body } = await get('/');
  assert.equal(status, 200, `after ${after}`);
  assert.equal(body, page, `after ${after}`);
}

test('it listens on 127.0.0.1 alone', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('files of the site are served, through links that stay inside it as well', async () => {
  // (up/ leads out of the site, but up/site/ back into it.)
  const targets = ['/', '/index.html', '/inner/page.html', '/inside.html', '/inner/../index.html',
                   '/up/site/index.html'];
  for (const target of targets) {
    const { status, body } = await get(target);
    assert.equal(status, 200, target);
    assert.equal(body, page, target);
  }
});

test('nothing outside the site is served, by ../ or by a link that leads out', async () => {
  const cases = [
    '/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/inner/..%2f..%2fsecret.txt',
    '//secret.txt', '//etc/passwd', '/link.txt', '/up/secret.txt', '/up/',
    '/no-such-file', '/inner', '/inner/',
  ];
  for (const target of cases) {
    const { status, body } = await get(target);
    assert.equal(status, 404, target);
    assert.ok(!body.includes(secret), target);
  }
  await stillServes('the refused names');
});

test('a bad percent escape or a NUL gets 400, and the server goes on', async () => {
  for (const target of ['/%', '/%zz', '/%E0%A4%A', '/index.html%00', '/%00/index.html', '/%C0%AF']) {
    assert.equal((await get(target)).status, 400, target);
    await stillServes(target);
  }
});

test('a fault inside a request gets 500 for that request alone', async () => {
  // The site's folder taken away under the running server, then put back.
  const away = `${site}.away`;
  fs.renameSync(site, away);
  try {
    assert.equal((await get('/')).status, 500);
  } finally {
    fs.renameSync(away, site);
  }
  await stillServes('the site was away');
});

test('clients that never finish their request do not hold up the others', async () => {
  const slow = await Promise.all(Array.from({ length: 200 }, () => new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n');
      resolve(socket);
    });
    socket.on('error', reject);
  })));
  try {
    await stillServes('200 unfinished requests');
  } finally {
    for (const socket of slow) socket.destroy();
  }
});

// The script as a user starts it.
const script = path.join(__dirname, '..', '..', 'scripts', 'serve-web');
function run(...args) {
  return spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', timeout: 20000 });
}

test('--help prints the usage, and a refused argument prints it after why', () => {
  for (const help of ['--help', '-h']) {
    const shown = run(help);
    assert.equal(shown.status, 0, help);
    assert.match(shown.stdout, /^usage: scripts\/serve-web \[FOLDER \[PORT\]\]\n/);
    assert.equal(shown.stderr, '');
  }
  for (const [args, why] of [[['--port', '3'], 'unknown option "--port"'],
                             [[site, '99999'], 'not a port: "99999" (0 to 65535)'],
                             [[site, 'http'], 'not a port: "http" (0 to 65535)'],
                             [[site, '1', '2'], 'unexpected argument "2"']]) {
    const refused = run(...args);
    assert.equal(refused.status, 2, why);
    assert.ok(refused.stderr.startsWith(`serve-web: ${why}\nusage: scripts/serve-web`), refused.stderr);
  }
});

test('a port in use is named, with how to choose another', () => {
  const refused = run(site, String(port));
  assert.equal(refused.status, 1);
  assert.equal(refused.stderr,
               `serve-web: port ${port} is in use (another server, or an earlier serve-web); ` +
               `choose another as the second argument, or 0 for a free one: ` +
               `scripts/serve-web ${site} 8081\n`);
});
