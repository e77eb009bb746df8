// Helpers of the page's tests: the native tool run in a fresh folder, and
// images of random bytes that are the same in every run.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

// Runs tool with args in a new folder that holds files (name to bytes):
// its standard output and error (as bytes read one character each), its
// exit status, and every file it wrote there.
function runNative(tool, files, args) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'hd61-native-'));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const run = spawnSync(tool, args, { cwd: folder, encoding: 'latin1' });
    const written = {};
    for (const name of fs.readdirSync(folder)) {
      if (!(name in files)) written[name] = fs.readFileSync(path.join(folder, name));
    }
    return { stdout: run.stdout, stderr: run.stderr, status: run.status, written };
  } finally {
    fs.rmSync(folder, { recursive: true });
  }
}

function randomImage(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed;
  for (let i = 0; i < size; i++) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

module.exports = { runNative, randomImage };
