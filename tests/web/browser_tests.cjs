// The browser build played in Debian's Chromium (headless), driven by puppeteer-core.
//   node tests/web/browser_tests.cjs            the tests (exit code 1 when one fails)
//   node tests/web/browser_tests.cjs --measure  download size, start-up and frame time figures
// Environment: SB_WEB_OUT (the build, default build/web), SB_WEB_SHOTS (the pictures, default
// build/web-test), SB_DESKTOP (the desktop program, default build/release/snackbrawl),
// SB_CHROMIUM (the browser, default chromium on PATH).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { start } = require('../../web/serve.cjs');

const ROOT = path.resolve(__dirname, '../..');
const OUT = process.env.SB_WEB_OUT || path.join(ROOT, 'build/web');
const SHOTS = process.env.SB_WEB_SHOTS || path.join(ROOT, 'build/web-test');
const DESKTOP = process.env.SB_DESKTOP || path.join(ROOT, 'build/release/snackbrawl');
// The start screen: the first scene after this many frames of 1/60 s with this seed, in the
// page and in the desktop program.
// The start screen, after the loading screen has handed over (fixed 1/60 s frames).
const START = { seed: 7, frames: 420 };
const START_QUERY = `?seed=${START.seed}&frames=${START.frames}&fixed-step`;

// The desktop program's picture of the same moment, at the page's frame size.
function desktopStart(file) {
  const data = path.join(SHOTS, 'desktop-data');
  fs.rmSync(data, { recursive: true, force: true });
  execFileSync(DESKTOP, ['--headless', '--window', '540', '--seed', String(START.seed), '--frames',
    String(START.frames), '--data-dir', data, '--screenshot', file], { stdio: ['ignore', 'ignore', 'pipe'] });
}
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function chromiumPath() {
  if (process.env.SB_CHROMIUM) return process.env.SB_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('No Chromium on PATH (Debian package chromium); SB_CHROMIUM may name one.');
}

async function launch() {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // As on a phone, sound may start only after a gesture.
    '--autoplay-policy=user-gesture-required', '--mute-audio'];
  // Chromium's sandbox refuses root; users' runs keep it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page in a context of its own (its own IndexedDB), watched for everything that goes wrong.
async function openPage(browser, base, { viewport = PHONE, query = '', context } = {}) {
  const ctx = context || (await browser.createBrowserContext());
  const page = await ctx.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}\n${e.stack || ''}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.setViewport(viewport);
  const t0 = Date.now();
  await page.goto(base + query, { waitUntil: 'load' });
  await firstFrame(page);
  return { page, ctx, problems, loadMs: Date.now() - t0 };
}

async function firstFrame(page) {
  await page.waitForFunction('window.Module && Module.sbFirstFrameMs !== undefined', { timeout: 60000 });
}

async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._sb_probe_state())));
}

// The canvas as RGBA bytes.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    return { width: c.width, height: c.height, png: copy.toDataURL('image/png'),
      data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  });
}

// A PNG decoded by the page itself (no image library needed here).
async function decodePng(page, file) {
  const url = 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, url);
}

function savePng(dataUrl, file) {
  fs.writeFileSync(file, Buffer.from(dataUrl.split(',')[1], 'base64'));
}

// Three cards of one kind in a row of neighbours (diagonals count), from the probe's cells.
function findThree(cells) {
  const at = new Map(cells.map((c) => [`${c.x},${c.y}`, c]));
  const near = (c) => {
    const out = [];
    for (let dx = -1; dx <= 1; dx++)
      for (let dy = -1; dy <= 1; dy++) {
        const n = at.get(`${c.x + dx},${c.y + dy}`);
        if ((dx || dy) && n && n.id === c.id) out.push(n);
      }
    return out;
  };
  for (const a of cells) {
    if (a.id < 0) continue;
    for (const b of near(a)) for (const c of near(b)) if (c !== a) return [a, b, c];
  }
  return null;
}

// Frame pixels (probe coordinates) to page coordinates.
async function toPage(page, cell) {
  const r = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, sx: b.width / c.width, sy: b.height / c.height };
  });
  return { x: r.left + cell.sx * r.sx, y: r.top + cell.sy * r.sy };
}

// A finger drawn through the points, a few browser frames per step so the game sees each card.
async function drag(page, points) {
  const ts = page.touchscreen;
  await ts.touchStart(points[0].x, points[0].y);
  await sleep(80);
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1], b = points[i];
    for (let k = 1; k <= 6; k++) {
      await ts.touchMove(a.x + ((b.x - a.x) * k) / 6, a.y + ((b.y - a.y) * k) / 6);
      await sleep(30);
    }
    await sleep(60);
  }
  await ts.touchEnd();
}

async function waitForProbe(page, predicate, ms, what) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await probe(page);
    if (predicate(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify({ ...last, cells: last?.cells?.length })}`);
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the page loads without a console error', async (browser, base) => {
  const { page, ctx, problems } = await openPage(browser, base);
  await sleep(2000); // a couple of seconds of play: start-up warnings come late too
  const saves = await page.evaluate(() => Module.sbSaves);
  await ctx.close();
  if (problems.length) throw new Error(problems.join('\n'));
  if (saves.failed) throw new Error(`${saves.failed} copies of the saves to IndexedDB failed`);
});

test('the start screen is the desktop picture of the same moment and seed', async (browser, base) => {
  const { page, ctx, problems } = await openPage(browser, base, {
    viewport: { width: 540, height: 960, deviceScaleFactor: 1 }, query: START_QUERY });
  await page.waitForFunction('Module.sbStopped === true', { timeout: 60000 });
  const web = await canvasPixels(page);
  savePng(web.png, path.join(SHOTS, 'browser-start.png'));
  desktopStart(path.join(SHOTS, 'desktop-start.png'));
  const desk = await decodePng(page, path.join(SHOTS, 'desktop-start.png'));
  await ctx.close();
  if (problems.length) throw new Error(problems.join('\n'));
  if (web.width !== desk.width || web.height !== desk.height)
    throw new Error(`sizes differ: browser ${web.width}x${web.height}, desktop ${desk.width}x${desk.height}`);
  let sum = 0, far = 0;
  const n = web.width * web.height;
  for (let i = 0; i < n; i++) {
    let worst = 0;
    for (let ch = 0; ch < 3; ch++) {
      const d = Math.abs(web.data[i * 4 + ch] - desk.data[i * 4 + ch]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > 48) far++;
  }
  const mean = sum / (n * 3), farShare = far / n;
  console.log(`    mean channel difference ${mean.toFixed(3)} / 255, pixels far apart ${(100 * farShare).toFixed(3)} %`);
  // Text is rasterised by the same FreeType, so only antialiasing rounding may differ.
  if (mean > 1.5 || farShare > 0.01)
    throw new Error(`pictures differ: mean ${mean.toFixed(3)}, far ${(100 * farShare).toFixed(3)} % (see ${SHOTS})`);
});

test('a touch drag across three equal cards collects them', async (browser, base) => {
  // The fight straight away (the game without its start screen), so the board takes input.
  const { page, ctx, problems } = await openPage(browser, base, { query: '?scene=fight' });
  await waitForProbe(page, (s) => s.receptive && s.cells.length > 0, 30000, 'the board to take input');
  // The board settles under the camera (its framing and the level bar slide in) before a finger aims.
  let before = await probe(page);
  for (let settled = 0; settled < 3; ) {
    await sleep(250);
    const now = await probe(page);
    const same = now.cells.length === before.cells.length &&
      now.cells.every((c, i) => Math.abs(c.sx - before.cells[i].sx) < 0.5 && Math.abs(c.sy - before.cells[i].sy) < 0.5);
    settled = same ? settled + 1 : 0;
    before = now;
  }
  const three = findThree(before.cells);
  if (!three) throw new Error('the board has no three equal neighbours');
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // Headless Chromium lets sound start unasked; a phone's browser holds it until a gesture.
  // Held the way a phone holds it, the first touch must start it.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const audioBefore = await audio();
  const points = [];
  for (const c of three) points.push(await toPage(page, c));
  await drag(page, points);
  const after = await waitForProbe(page, (s) => s.chains >= 1, 10000, 'the chain to be collected').catch((e) => {
    throw new Error(e.message + (problems.length ? '\n' + problems.join('\n') : ''));
  });
  await page.screenshot({ path: path.join(SHOTS, 'phone-after-chain.png') });
  const audioAfter = await audio();
  // Web Audio pulls the mixer's output again.
  const mixed = (await probe(page)).audioSeconds;
  await sleep(500);
  const mixedLater = (await probe(page)).audioSeconds;
  const now = await probe(page);
  await ctx.close();
  if (after.chains !== 1 || after.collected !== 3)
    throw new Error(`expected one chain of 3 cards, got ${after.chains} chain(s) of ${after.collected} card(s)`);
  if (audioBefore !== 'suspended' || audioAfter !== 'running')
    throw new Error(`sound should start with the first touch: before ${audioBefore}, after ${audioAfter}`);
  if (!(mixedLater > mixed + 0.2)) throw new Error(`the mixer is not being played: ${mixed} s, then ${mixedLater} s`);
  if (now.cells.length === 0) throw new Error('the board is empty after the chain');
  if (problems.length) throw new Error(problems.join('\n'));
});

test('a reload keeps the coins (IndexedDB)', async (browser, base) => {
  // Past the loading screen, when the saves have been restored and written back.
  const started = (page) => waitForProbe(page, (s) => s.frame > 300, 30000, 'the start screen');
  const { page, ctx, problems } = await openPage(browser, base);
  const start = await started(page);
  const flushed = await page.evaluate(() => Module.sbSaves.flushed);
  await page.evaluate(() => Module._sb_probe_add_coins(25));
  await page.waitForFunction((n) => Module.sbSaves.flushed > n && !Module.sbSaves.busy, { timeout: 10000 }, flushed);
  await page.reload({ waitUntil: 'load' });
  await firstFrame(page);
  const again = await started(page);
  await ctx.close();
  if (again.coins !== start.coins + 25) throw new Error(`coins after the reload: ${again.coins}, expected ${start.coins + 25}`);
  if (problems.length) throw new Error(problems.join('\n'));
});

test('a loading bar shows while the data downloads', async (browser, base) => {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(PHONE);
  // About 2 MB/s: the download takes a few seconds.
  await page.emulateNetworkConditions({ download: 2e6, upload: 1e6, latency: 20 });
  await page.goto(base, { waitUntil: 'domcontentloaded' });
  const seen = [];
  for (let i = 0; i < 200 && seen.length < 400; i++) {
    const s = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      fill: parseFloat(document.getElementById('fill').style.width) || 0,
      frame: window.Module && Module.sbFirstFrameMs !== undefined,
    }));
    seen.push(s);
    if (s.shown && s.fill > 20 && s.fill < 90 && !seen.shot) {
      await page.screenshot({ path: path.join(SHOTS, 'phone-loading.png') });
      seen.shot = true;
    }
    if (s.frame) break;
    await sleep(50);
  }
  await ctx.close();
  const partial = seen.filter((s) => s.shown && s.fill > 0 && s.fill < 100);
  const last = seen[seen.length - 1];
  if (partial.length < 2) throw new Error(`no growing bar seen: ${JSON.stringify(seen.slice(0, 5))} ...`);
  if (!last.frame || last.shown) throw new Error('the bar did not give way to the game');
});

test('a phone viewport (390 x 844 at scale 3) shows the whole canvas, a wide one letterboxes it', async (browser, base) => {
  for (const [name, viewport] of [['phone-390x844', PHONE], ['wide-1280x720', { width: 1280, height: 720, deviceScaleFactor: 1 }]]) {
    const { page, ctx, problems } = await openPage(browser, base, { viewport });
    await sleep(1500);
    const box = await page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      return { left: c.left, top: c.top, right: c.right, bottom: c.bottom, width: c.width, height: c.height,
        scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
        touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
        viewportMeta: document.querySelector('meta[name=viewport]').content };
    });
    await page.screenshot({ path: path.join(SHOTS, `${name}.png`) });
    await ctx.close();
    const { width: vw, height: vh } = viewport;
    const inside = box.left >= 0 && box.top >= 0 && box.right <= vw + 0.5 && box.bottom <= vh + 0.5;
    const fills = Math.abs(box.width - Math.min(vw, (vh * 9) / 16)) <= 1;
    const shape = Math.abs(box.width / box.height - 9 / 16) < 0.01;
    const centred = Math.abs(box.left - (vw - box.right)) <= 1 && Math.abs(box.top - (vh - box.bottom)) <= 1;
    if (!inside || !fills || !shape || !centred) throw new Error(`${name}: canvas at ${JSON.stringify(box)}`);
    if (box.scrollW > vw || box.scrollH > vh) throw new Error(`${name}: the page scrolls (${box.scrollW}x${box.scrollH})`);
    if (box.touchAction !== 'none' || !/user-scalable=no/.test(box.viewportMeta))
      throw new Error(`${name}: the browser may scroll or zoom the canvas`);
    if (problems.length) throw new Error(problems.join('\n'));
  }
});

async function runTests() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await start(OUT, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  let failed = 0;
  try {
    for (const t of tests) {
      const t0 = Date.now();
      try {
        await t.fn(browser, base);
        console.log(`ok - ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL - ${t.name}\n    ${String(e.stack || e).replace(/\n/g, '\n    ')}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failed ? `${failed} of ${tests.length} browser tests FAILED.` : `All ${tests.length} browser tests passed.`);
  return failed ? 1 : 0;
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function runMeasure() {
  const files = ['index.html', 'snackbrawl.js', 'snackbrawl.wasm', 'snackbrawl-data.js', 'snackbrawl.data'];
  let raw = 0, gz = 0;
  console.log('Download (bytes, raw and gzip -9):');
  for (const f of files) {
    const p = path.join(OUT, f);
    const r = fs.statSync(p).size, g = gzipSize(p);
    raw += r;
    gz += g;
    console.log(`  ${f.padEnd(20)} ${String(r).padStart(9)} ${String(g).padStart(9)}`);
  }
  console.log(`  ${'total'.padEnd(20)} ${String(raw).padStart(9)} ${String(gz).padStart(9)}`);

  const server = await start(OUT, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    const firsts = [];
    for (let i = 0; i < 5; i++) {
      const { page, ctx } = await openPage(browser, base);
      firsts.push(await page.evaluate(() => Module.sbFirstFrameMs));
      await ctx.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`Time to the first frame (ms, navigation start to the first presented frame, 5 loads from loopback): ` +
      `median ${firsts[2].toFixed(0)}, min ${firsts[0].toFixed(0)}, max ${firsts[4].toFixed(0)}`);

    // A scripted fight: the board's bot plays for 30 s in a phone viewport.
    const { page, ctx } = await openPage(browser, base, { query: '?autoplay' });
    await probe(page); // starts counting the chains
    await page.evaluate(() => Module.UTF8ToString(Module._sb_probe_frame_stats())); // drop the start-up frames
    const t0 = await page.evaluate(() => performance.now());
    await sleep(30000);
    const stats = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._sb_probe_frame_stats())));
    const t1 = await page.evaluate(() => performance.now());
    const state = await probe(page);
    await ctx.close();
    console.log(`Frame work in the browser over 30 s of the bot's fight (${stats.frames} frames, ` +
      `${((stats.frames * 1000) / (t1 - t0)).toFixed(1)} frames/s, ${state.chains} chains): ` +
      `mean ${stats.meanMs.toFixed(2)} ms, p95 ${stats.p95Ms.toFixed(2)} ms, max ${stats.maxMs.toFixed(2)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
  return 0;
}

(process.argv.includes('--measure') ? runMeasure() : runTests()).then(
  (code) => process.exit(code),
  (e) => {
    console.error(e);
    process.exit(1);
  },
);
