// The "Options" text is split as sh splits the same words: each case is
// checked against sh itself (cases without expansions, so that the shell's
// splitting alone acts; nor its operators such as "&", which the text
// takes as plain characters), and with the places of the words in the text.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const { splitShellWords } = require('./shell_words.js');

function shellWords(text) {
  const run = spawnSync('sh', ['-c', 'eval "set -- $1"; for w in "$@"; do printf "%s\\0" "$w"; done', 'sh', text], { encoding: 'utf8' });
  assert.strictEqual(run.status, 0, run.stderr);
  return run.stdout === '' ? [] : run.stdout.slice(0, -1).split('\0');
}

const cases = [
  '/adr 0x7000 0x7000 --xref',
  '  /nc\t/ntab  ',
  '-o "my file.lst"',
  "-o 'it''s here'",
  '-o my\\ file.lst',
  '"a \\" b" \'c \\ d\' e\\\\f',
  '"x\\ny" "\\q" \'\'  ""',
  'one\\\ntwo "three\\\nfour"',
  '"0x7000"x\'0x10\'y',
  '',
];

test('words split as sh splits them', () => {
  for (const text of cases) {
    const split = splitShellWords(text);
    assert.strictEqual(split.error, null, text);
    assert.deepStrictEqual(split.words.map((word) => word.text), shellWords(text), JSON.stringify(text));
  }
});

test('an ampersand is a plain character', () => {
  assert.deepStrictEqual(splitShellWords('/adr &H7000 "&H10"').words.map((w) => w.text), ['/adr', '&H7000', '&H10']);
});

test('each word knows where it stands in the text', () => {
  const text = ' /adr  "a b" c';
  assert.deepStrictEqual(splitShellWords(text).words.map((w) => text.slice(w.start, w.end)), ['/adr', '"a b"', 'c']);
});

test('an unclosed quote is refused', () => {
  for (const text of ['-o "my file', "-o 'x", '"a\\"']) {
    assert.ok(splitShellWords(text).error, text);
    assert.deepStrictEqual(splitShellWords(text).words, []);
  }
});
