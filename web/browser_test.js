// The page's test in headless Chromium: does what a person does, through
// the names a screen reader finds, and compares what the page shows and
// downloads with what the native tool writes for the same command line.
// Usage: node browser_test.js --page build-web --tool build/hd61dis
//        [--out DIR] [--chromium PATH]; HD61_CHROMIUM may name the browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { runNative: nativeRun, randomImage: randomBytes } = require('./test_support.js');

const EXAMPLES = path.join(__dirname, '..', 'examples');
const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
// The goals: a 64 KB image is listed within this long, from the click until the whole
// listing is in the page, and the page is never busy for longer at a time.
const LISTING_LIMIT_MS = 1000;
const BUSY_LIMIT_MS = 200;
const MIN_CONTRAST = 4.5;

function settings() {
  const args = process.argv.slice(2);
  const value = (name) => { const at = args.indexOf(name); return at >= 0 ? args[at + 1] : undefined; };
  const chromiumPath = value('--chromium') || process.env.HD61_CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  return {
    page: path.resolve(value('--page') || 'build-web'),
    tool: path.resolve(value('--tool') || 'build/hd61dis'),
    out: path.resolve(value('--out') || 'build-web-test'),
    chromium: chromiumPath,
  };
}

// --- A static server of the page's folder, which notes every request

function servePage(folder) {
  const asked = [];
  const types = { '.html': 'text/html', '.js': 'text/javascript' };
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, asked, url: `http://127.0.0.1:${server.address().port}/index.html` })));
}

// --- What a person does on the page

class PageUser {
  constructor(page) { this.page = page; }

  listing() { return this.page.getByRole('region', { name: 'Listing' }); }
  console() { return this.page.getByRole('region', { name: 'Console' }); }
  files() { return this.page.getByRole('list', { name: 'Files' }); }

  async choose(image, symbols) {
    await this.page.getByLabel('Image', { exact: true }).setInputFiles(image);
    const symbolInput = this.page.getByLabel('Symbol file', { exact: true });
    await symbolInput.setInputFiles(symbols ? [symbols] : []);
  }

  // Types the options, presses the button and waits for the whole result;
  // the milliseconds from the click until the listing is all in the page.
  async disassemble(options) {
    await this.page.getByLabel('Options', { exact: true }).fill(options);
    const button = this.page.getByRole('button', { name: 'Disassemble' });
    const started = Date.now();
    await button.click();
    await this.page.waitForFunction(() => {
      const region = document.getElementById('listing-region');
      return region.getAttribute('aria-busy') === 'false' && /exit status \d+\n$/.test(document.getElementById('console').textContent);
    }, null, { polling: 'raf', timeout: 30000 });
    return Date.now() - started;
  }

  async consoleStreams() {
    return this.page.evaluate(() => {
      const spans = [...document.querySelectorAll('#console span')];
      return {
        whole: document.getElementById('console').textContent,
        stdout: spans.filter((s) => !s.classList.contains('stderr')).map((s) => s.textContent).join(''),
        stderr: spans.filter((s) => s.classList.contains('stderr')).map((s) => s.textContent).join(''),
      };
    });
  }

  async fileNames() { return this.files().getByRole('link').allTextContents(); }

  async download(name) {
    const [download] = await Promise.all([
      this.page.waitForEvent('download'),
      this.files().getByRole('link', { name, exact: true }).click(),
    ]);
    return fs.readFileSync(await download.path());
  }
}

// --- Checks

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

function assertSameBytes(actual, expected, what) {
  assert(Buffer.compare(Buffer.from(actual), Buffer.from(expected)) === 0,
    `${what}: ${actual.length} bytes differ from the ${expected.length} expected`);
}

const demoFiles = () => ({
  'demo.bin': fs.readFileSync(path.join(EXAMPLES, 'demo.bin')),
  'symbol.h': fs.readFileSync(path.join(EXAMPLES, 'symbol.h')),
});

// The console shows each stream as the native tool writes it, then the status.
async function assertNativeConsole(user, native) {
  const shown = await user.consoleStreams();
  assert(shown.stdout === native.stdout, `standard output ${JSON.stringify(shown.stdout)}, native ${JSON.stringify(native.stdout)}`);
  assert(shown.stderr === native.stderr, `standard error ${JSON.stringify(shown.stderr)}, native ${JSON.stringify(native.stderr)}`);
  assert(shown.whole.endsWith(`exit status ${native.status}\n`), `console ends ${JSON.stringify(shown.whole.slice(-40))}`);
}

// Whether the element is on screen and below the listing's sticky header.
function targetInView(targetId) {
  const target = document.getElementById(targetId);
  const place = target.getBoundingClientRect();
  const header = document.querySelector('.listing-head').getBoundingClientRect();
  return place.top >= header.bottom - 1 && place.bottom <= window.innerHeight && target.matches(':target');
}

async function followLink(user, linkName, targetId) {
  const link = user.listing().getByRole('link', { name: linkName, exact: true }).first();
  await link.scrollIntoViewIfNeeded();
  await link.click();
  await user.page.waitForFunction(targetInView, targetId, { timeout: 5000 });
}

const checks = [];
const check = (name, body) => checks.push({ name, body });

check('the example listing equals the native one, and its console too', async ({ user, tool }) => {
  await user.choose(path.join(EXAMPLES, 'demo.bin'), path.join(EXAMPLES, 'symbol.h'));
  await user.disassemble('/adr &H7000 &H7000');
  assertSameBytes(await user.download('demo.lst'), fs.readFileSync(path.join(EXAMPLES, 'demo.lst')), 'demo.lst');
  await assertNativeConsole(user, nativeRun(tool, demoFiles(), ['demo.bin', '/adr', '&H7000', '&H7000']));
  assert((await user.fileNames()).join() === 'demo.lst', 'Files lists only demo.lst');
});

check('the listing text is the file, with the character column as ASCII, katakana and dots', async ({ user }) => {
  const shown = (await user.listing().locator('#listing').textContent()).split('\n');
  const file = fs.readFileSync(path.join(EXAMPLES, 'demo.lst'), 'latin1').split('\r\n');
  assert(shown.length === file.length, `${shown.length} lines shown, ${file.length} in the file`);
  const column = /^([0-9A-F]{4}: [0-9A-F]+\t")[^"]*("\t.*)$/;
  shown.forEach((line, i) => {
    const match = column.exec(file[i]);
    assert(match ? line.startsWith(match[1]) && line.endsWith(match[2]) : line === file[i], `line ${i + 1}: ${line}`);
  });
  for (const expected of ['7000: 420005\t"B\u00b7\u00b7"', '7009: B487\t"\uff74\u00b7"', '7026: 3C\t"<"']) {
    assert(shown.some((line) => line.startsWith(expected)), `no line starts ${expected}`);
  }
});

check('a label operand and a called-from address lead to their lines', async ({ user }) => {
  await user.disassemble('/adr &H7000 &H7000 --xref');
  await followLink(user, 'LBL701A', 'label-LBL701A');
  await followLink(user, '7003', 'addr-7003');
  await user.page.goBack();
  await user.page.waitForFunction(targetInView, 'label-LBL701A', { timeout: 5000 });
  const unled = await user.listing().locator('a').evaluateAll((links) =>
    links.filter((link) => !document.getElementById(link.hash.slice(1))).map((link) => link.hash));
  assert(unled.length === 0, `links that lead nowhere: ${unled}`);
});

check('a conversion downloads the native bytes and writes no listing', async ({ user, tool }) => {
  await user.disassemble('/adr &H7000 &H7000 /p');
  const native = nativeRun(tool, demoFiles(), ['demo.bin', '/adr', '&H7000', '&H7000', '/p']);
  assertSameBytes(await user.download('demo.pbf'), native.written['demo.pbf'], 'demo.pbf');
  await assertNativeConsole(user, native);
  const text = await user.listing().textContent();
  assert(text.includes('No listing was written.'), `Listing says ${text}`);
});

check('bad input shows the native message and status, and nothing of the run before', async ({ user, tool }) => {
  await user.disassemble('/adr &H7000 &H7000 /Hex');
  await assertNativeConsole(user, nativeRun(tool, demoFiles(), ['demo.bin', '/adr', '&H7000', '&H7000', '/Hex']));
  assert((await user.fileNames()).length === 0, 'Files is empty');
  assert((await user.listing().textContent()).includes('No listing was written.'), 'no listing');
});

check('a source with pictures reads them back, and shows them pixel for pixel', async ({ user, tool }) => {
  await user.disassemble('/adr &H7000 &H7000 /nc /img --exact --verify');
  const args = ['demo.bin', '/adr', '&H7000', '&H7000', '/nc', '/img', '--exact', '--verify'];
  const native = nativeRun(tool, demoFiles(), args);
  assert(native.stdout.includes('Verified:'), 'the native run verifies');
  await assertNativeConsole(user, native);
  assert((await user.fileNames()).join() === 'demo.s,FACE.bmp', `Files: ${await user.fileNames()}`);
  for (const name of ['demo.s', 'FACE.bmp']) assertSameBytes(await user.download(name), native.written[name], name);
  const picture = await user.files().getByRole('img', { name: 'FACE.bmp' }).evaluate(
    (img) => [img.naturalWidth, img.naturalHeight, img.getBoundingClientRect().width, getComputedStyle(img).imageRendering]);
  assert(picture.join() === '8,8,10,pixelated', `picture ${picture}`);
  await followLink(user, 'PRINT', 'label-PRINT');
});

check('options split as shell words; the switch boxes follow them', async ({ user, tool }) => {
  const options = user.page.getByLabel('Options', { exact: true });
  await options.fill("/adr &H7000 -o 'my file.lst'");
  const nc = user.page.getByRole('checkbox', { name: '/nc', exact: true });
  await nc.check();
  assert(await options.inputValue() === "/adr &H7000 -o 'my file.lst' /nc", `options: ${await options.inputValue()}`);
  await options.fill('/NC /ntab --xref');
  const ticked = [];
  for (const name of ['/nc', '/ntab', '/lo', '/s', '--xref', '--trace']) {
    if (await user.page.getByRole('checkbox', { name, exact: true }).isChecked()) ticked.push(name);
  }
  assert(ticked.join() === '/nc,/ntab,--xref', `ticked: ${ticked}`);
  await user.page.getByRole('checkbox', { name: '/ntab', exact: true }).uncheck();
  assert(await options.inputValue() === '/NC --xref', `options: ${await options.inputValue()}`);
  await options.fill('-o my\\  /s');
  await user.page.getByRole('checkbox', { name: '/s', exact: true }).uncheck();
  assert(await options.inputValue() === '-o my\\ ', `options: ${await options.inputValue()}`);
  await user.disassemble('/adr &H7000 &H7000 -o "my file.lst" /ntab');
  const native = nativeRun(tool, demoFiles(), ['demo.bin', '/adr', '&H7000', '&H7000', '-o', 'my file.lst', '/ntab']);
  assertSameBytes(await user.download('my file.lst'), native.written['my file.lst'], 'my file.lst');
});

check('a cleared symbol file is not read; a drop puts each file in its place', async ({ user }) => {
  await user.choose(path.join(EXAMPLES, 'demo.bin'), null);
  await user.disassemble('/adr &H7000 &H7000');
  assert(!(await user.consoleStreams()).stdout.includes('Read Symbol file.'), 'no symbol file read');
  const placed = await user.page.getByRole('region', { name: 'Drop zone' }).evaluate((zone) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File(['; none\n'], 'names.sym'));
    dropped.items.add(new File([new Uint8Array([0xf7])], 'prog.bin'));
    zone.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true }));
    return [document.getElementById('image').files[0].name, document.getElementById('symbols').files[0].name];
  });
  assert(placed.join() === 'prog.bin,names.sym', `placed: ${placed}`);
  await user.disassemble('/adr &H7000 &H7000');
  const run = await user.consoleStreams();
  assert(run.stdout.includes('Read Symbol file.') && run.stdout.includes('Input : prog.bin'), `after the drop: ${run.whole}`);
});

// A random image of 64 KB, the same in every run.
const randomImage = () => randomBytes(65536, 12345);

check('a 64 KB image is listed, with its time and longest task reported', async ({ user, tool, out }) => {
  const image = path.join(out, 'random.bin');
  fs.writeFileSync(image, randomImage());
  await user.choose(image, path.join(EXAMPLES, 'symbol.h'));
  await user.page.evaluate(() => { window.longestTask = 0; });
  const elapsed = await user.disassemble('/adr 0 0 --xref');
  const longest = await user.page.evaluate(() => window.longestTask);
  const lines = await user.listing().locator('#listing').evaluate((e) => e.textContent.split('\n').length - 1);
  // The browser reports tasks of 50 ms and more.
  const busiest = longest > 0 ? `the longest task ${longest.toFixed(0)} ms` : 'no task of 50 ms or more';
  console.log(`# 64 KB image: ${lines} lines listed in ${elapsed} ms from the click; ${busiest}`);
  // Timings are reported, not asserted: a loaded machine must not fail the test.
  if (elapsed >= LISTING_LIMIT_MS) console.log(`# note: over the goal of ${LISTING_LIMIT_MS} ms`);
  if (longest > BUSY_LIMIT_MS) console.log(`# note: a task over the goal of ${BUSY_LIMIT_MS} ms`);
  const native = nativeRun(tool, { 'random.bin': randomImage(), 'symbol.h': demoFiles()['symbol.h'] }, ['random.bin', '/adr', '0', '0', '--xref']);
  assertSameBytes(await user.download('random.lst'), native.written['random.lst'], 'random.lst');
  const far = await user.listing().locator('#listing a[href^="#addr-"]').nth(2000).textContent();
  await followLink(user, far, 'addr-' + far);
});

// The contrast ratio of two CSS colours, as WCAG reckons it.
function contrast(first, second) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

check('text and links keep a contrast of 4.5 in light and dark', async ({ user }) => {
  for (const colorScheme of ['light', 'dark']) {
    await user.page.emulateMedia({ colorScheme });
    const pairs = await user.page.evaluate(() => {
      const style = getComputedStyle(document.documentElement);
      const v = (name) => {
        const probe = document.createElement('span');
        probe.style.color = style.getPropertyValue(name);
        document.body.append(probe);
        const color = getComputedStyle(probe).color;
        probe.remove();
        return color;
      };
      return [['text', v('--fg'), v('--bg')], ['text on panel', v('--fg'), v('--panel')],
        ['muted text', v('--muted'), v('--bg')], ['muted text on panel', v('--muted'), v('--panel')],
        ['link', v('--link'), v('--bg')], ['link on panel', v('--link'), v('--panel')],
        ['link on a marked line', v('--link'), v('--mark')], ['text on a marked line', v('--fg'), v('--mark')],
        ['standard error', v('--error'), v('--panel')], ['button', v('--bg'), v('--accent')]];
    });
    for (const [what, fg, bg] of pairs) {
      const ratio = contrast(fg, bg);
      assert(ratio >= MIN_CONTRAST, `${colorScheme}: ${what} ${fg} on ${bg} has contrast ${ratio.toFixed(2)}`);
    }
  }
  await user.page.emulateMedia({ colorScheme: 'light' });
});

check('at a phone\'s width the page never scrolls sideways', async ({ user }) => {
  await user.page.setViewportSize({ width: 390, height: 844 });
  await user.choose(path.join(EXAMPLES, 'demo.bin'), path.join(EXAMPLES, 'symbol.h'));
  await user.disassemble('/adr &H7000 &H7000 --xref /img');
  const width = await user.page.evaluate(() => document.documentElement.scrollWidth);
  assert(width <= 390, `the page is ${width} px wide`);
  await followLink(user, 'LOOP', 'label-LOOP');
  // A picture wider than the phone keeps its pixels and scrolls on its own.
  await user.choose({ name: 'wide.bin', mimeType: 'application/octet-stream', buffer: randomBytes(4096, 7) },
    { name: 'wide.h', mimeType: 'text/plain', buffer: Buffer.from('PIC:\tSAB\t&H7000,&H72FF,400\n') });
  await user.disassemble('/adr &H7000 /img');
  const picture = await user.files().getByRole('img', { name: 'PIC.bmp' }).evaluate(
    (img) => [img.naturalWidth, img.getBoundingClientRect().width]);
  assert(picture.join() === '400,402', `picture ${picture}`);
  const wide = await user.page.evaluate(() => document.documentElement.scrollWidth);
  assert(wide <= 390, `with the picture the page is ${wide} px wide`);
  await user.page.setViewportSize({ width: 1000, height: 760 });
});

check('a screenshot of the listing is saved', async ({ user, out }) => {
  await user.page.setViewportSize({ width: 1000, height: 1400 });
  await user.choose(path.join(EXAMPLES, 'demo.bin'), path.join(EXAMPLES, 'symbol.h'));
  await user.disassemble('/adr &H7000 &H7000 --xref');
  await followLink(user, 'TABLE', 'label-TABLE');
  await user.page.evaluate(() => window.scrollTo(0, 0));
  await user.page.screenshot({ path: path.join(out, 'listing.png') });
  await user.page.setViewportSize({ width: 1000, height: 760 });
});

// --- Running the checks

async function runChecks(user, context) {
  let passed = 0;
  let failed = 0;
  for (const { name, body } of checks) {
    try {
      await body({ user, ...context });
      console.log(`ok - ${name}`);
      passed++;
    } catch (error) {
      console.log(`not ok - ${name}\n#   ${String(error.message).split('\n').join('\n#   ')}`);
      failed++;
    }
  }
  return { passed, failed };
}

// The page opened from disk runs the example as well.
async function fromDisk(browser, settings) {
  const page = await browser.newPage();
  const outside = [];
  const folder = 'file://' + settings.page + '/';
  page.on('request', (request) => {
    const where = request.url();
    if (!where.startsWith(folder) && !where.startsWith('blob:null/')) outside.push(where);
  });
  await page.goto(folder + 'index.html');
  const user = new PageUser(page);
  await user.choose(path.join(EXAMPLES, 'demo.bin'), path.join(EXAMPLES, 'symbol.h'));
  await user.disassemble('/adr &H7000 &H7000');
  assertSameBytes(await user.download('demo.lst'), fs.readFileSync(path.join(EXAMPLES, 'demo.lst')), 'demo.lst from disk');
  await page.close();
  return outside;
}

async function main() {
  const chosen = settings();
  fs.mkdirSync(chosen.out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hd61-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: chosen.chromium,
    headless: true,
    args: CHROMIUM_FLAGS,
    chromiumSandbox: process.getuid && process.getuid() !== 0,
    acceptDownloads: true,
    viewport: { width: 1000, height: 760 },
  });
  const { server, asked, url } = await servePage(chosen.page);
  let result = { passed: 0, failed: 1 };
  try {
    const page = await browser.newPage();
    const outside = [];
    const origin = new URL(url).origin + '/';
    page.on('request', (request) => {
      const where = request.url();
      if (!where.startsWith(origin) && !where.startsWith('blob:') && !where.startsWith('data:')) outside.push(where);
    });
    await page.addInitScript(() => {
      window.refused = [];
      document.addEventListener('securitypolicyviolation', (event) => window.refused.push(event.blockedURI));
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask' });
    });
    await page.goto(url);
    result = await runChecks(new PageUser(page), { tool: chosen.tool, out: chosen.out });
    const refused = await page.evaluate(() => window.refused);
    // The page's own policy refuses any request to elsewhere.
    const probe = await page.evaluate(async () => {
      const fetched = await fetch('http://127.0.0.1:9/').then(() => true, () => false);
      await new Promise((resolve) => setTimeout(resolve, 200));
      return fetched ? 'fetched' : window.refused.some((uri) => uri.startsWith('http://127.0.0.1:9')) ? 'refused' : 'failed';
    });
    const fromFile = await fromDisk(browser, chosen).then((o) => o, (error) => [`(failed: ${error.message})`]);
    const leaving = [...outside, ...fromFile, ...asked.filter((p) => !/^\/(index\.html|page\.js|tool\.js)$/.test(p)),
      ...refused.map((r) => `refused by the page's policy: ${r}`), ...(probe === 'refused' ? [] : [`a fetch to elsewhere was not refused by the policy: ${probe}`])];
    if (leaving.length === 0) {
      console.log('ok - no request leaves the page\'s folder, served or opened from disk');
      result.passed++;
    } else {
      console.log(`not ok - no request leaves the page's folder, served or opened from disk\n#   ${leaving.join('\n#   ')}`);
      result.failed++;
    }
  } finally {
    server.close();
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${result.passed} passed, ${result.failed} failed`);
  process.exit(result.failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
