// Puts the page together in its folder: index.html; page.js, the page's
// own code; and tool.js, the worker's source as one string, with the
// compiled tool inside it. A page opened from disk may neither fetch a
// .wasm file nor start a worker from a file, so both travel in the script.
// Usage: node build_page.js TOOL_FOLDER PAGE_FOLDER (the tool's hd61dis.js
// and hd61dis.wasm are in TOOL_FOLDER).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [toolFolder, pageFolder] = process.argv.slice(2);
const here = (name) => fs.readFileSync(path.join(__dirname, name), 'utf8');
const wasm = fs.readFileSync(path.join(toolFolder, 'hd61dis.wasm'));

const workerSource = [
  fs.readFileSync(path.join(toolFolder, 'hd61dis.js'), 'utf8'),
  here('tool_runner.js'),
  here('listing_markup.js'),
  `const TOOL_WASM_BASE64 = "${wasm.toString('base64')}";`,
  here('worker_main.js'),
].join('\n');
const files = {
  'index.html': here('index.html'),
  'page.js': [here('shell_words.js'), here('page_main.js')].join('\n'),
  'tool.js': `// The worker's source: the tool compiled to WebAssembly and its runner.\n` +
             `var HD61_WORKER_SOURCE = ${JSON.stringify(workerSource)};\n`,
};

fs.mkdirSync(pageFolder, { recursive: true });
for (const name of fs.readdirSync(pageFolder)) fs.rmSync(path.join(pageFolder, name), { recursive: true });
for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(pageFolder, name), text);

const gzipped = (bytes) => zlib.gzipSync(bytes, { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
console.log(`Page written to ${pageFolder}/index.html: hd61dis.wasm ${kb(wasm.length)} (${kb(gzipped(wasm))} gzip-compressed), ` +
            `tool.js ${kb(files['tool.js'].length)} (${kb(gzipped(files['tool.js']))}), ` +
            `page.js and index.html ${kb(files['page.js'].length + files['index.html'].length)} ` +
            `(${kb(gzipped(files['page.js']) + gzipped(files['index.html']))})`);
