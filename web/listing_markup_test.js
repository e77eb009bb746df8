// The listing markup over the native tool's real outputs: the text of the
// markup is the file's, line for line, with only the character column shown
// anew; every link leads to a line that exists; and the lines that labels
// and references name are the ones linked.
// Usage: node --test listing_markup_test.js, with HD61_TOOL naming the tool.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { listingMarkup } = require('./listing_markup.js');
const { runNative, randomImage } = require('./test_support.js');

const TOOL = path.resolve(process.env.HD61_TOOL || path.join(__dirname, '..', 'build', 'hd61dis'));
const EXAMPLES = path.join(__dirname, '..', 'examples');

// The file the tool writes for args in a folder with image as prog.bin.
function toolOutput(image, args, outputName, symbols) {
  const run = runNative(TOOL, symbols ? { 'prog.bin': image, 'symbol.h': symbols } : { 'prog.bin': image }, ['prog.bin', ...args]);
  assert.strictEqual(run.status, 0, run.stdout + run.stderr);
  return run.written[outputName];
}

const unescape = (html) => html.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
const shownText = (markup) => unescape(markup.chunks.map((chunk) => chunk.html).join('').replace(/<[^>]*>/g, ''));
const fileLines = (bytes) => new TextDecoder('utf-8').decode(bytes).split('\n').slice(0, -1).map((l) => l.replace(/\r$/, ''));

// The column as the page shows it, from the line's own hex bytes.
function shownColumn(hex) {
  let column = '';
  for (let i = 0; i < hex.length; i += 2) {
    const byte = parseInt(hex.slice(i, i + 2), 16);
    column += byte >= 0x20 && byte <= 0x7e ? String.fromCharCode(byte)
      : byte >= 0xa1 && byte <= 0xdf ? String.fromCharCode(0xff61 + byte - 0xa1) : '\u00b7';
  }
  return column;
}

function assertSameText(markup, bytes) {
  const shown = shownText(markup).split('\n').slice(0, -1);
  const lines = fileLines(bytes);
  assert.strictEqual(shown.length, lines.length);
  const code = /^([0-9A-F]{4}: ([0-9A-F]+)[\t ]+")/;
  shown.forEach((line, i) => {
    const head = code.exec(line);
    if (!head) {
      assert.strictEqual(line, lines[i], `line ${i + 1}`);
      return;
    }
    const column = shownColumn(head[2]);
    assert.strictEqual(line.slice(head[1].length, head[1].length + column.length + 1), column + '"', `column of line ${i + 1}`);
    assert.ok(lines[i].startsWith(head[1]), `line ${i + 1}`);
    assert.ok(lines[i].endsWith(line.slice(head[1].length + column.length)), `line ${i + 1}: ${line}`);
  });
}

function assertLinksLead(markup) {
  const html = markup.chunks.map((chunk) => chunk.html).join('');
  const ids = new Set([...html.matchAll(/ id="([^"]+)"/g)].map((m) => m[1]));
  const hrefs = [...html.matchAll(/href="#([^"]+)"/g)].map((m) => m[1]);
  assert.ok(hrefs.length > 0, 'some links');
  for (const href of hrefs) assert.ok(ids.has(href), `a link to ${href} leads nowhere`);
  return { ids, hrefs };
}

const image = randomImage(8192, 99);
const symbols = fs.readFileSync(path.join(EXAMPLES, 'symbol.h'));
const cases = [
  ['a listing with references', ['/adr', '0x7000', '0x7000', '--xref'], 'prog.lst', 'listing'],
  ['a listing laid out with blanks', ['/adr', '0x7000', '0x7000', '/ntab', '--xref'], 'prog.lst', 'listing'],
  ['a listing with the column in UTF-8', ['/adr', '0x7000', '0x7000', '--charset', 'utf8'], 'prog.lst', 'listing'],
  ['a listing with the column in ASCII and LF line ends', ['/adr', '0x7000', '--charset', 'ascii', '--eol', 'lf'], 'prog.lst', 'listing'],
  ['a listing with inner labels and word-wide code', ['/adr', '0', '0', '/lo', '/w', '0x800'], 'prog.lst', 'listing'],
  ['a source file with references', ['/adr', '0x7000', '0x7000', '/nc', '--xref', '/lo'], 'prog.s', 'source'],
];

for (const [name, args, output, kind] of cases) {
  test(`${name}: the text is the file's and every link leads to a line`, () => {
    const bytes = toolOutput(image, args, output, symbols);
    const markup = listingMarkup(bytes, kind);
    assertSameText(markup, bytes);
    assertLinksLead(markup);
  });
}

test('labels lead to their lines, outside labels to the map list, references to the referring line', () => {
  // CAL &H1234 (named OUT, outside the image), JR to the RTN, RTN.
  const program = Buffer.from([0x77, 0x34, 0x12, 0xb0, 0x01, 0xf7]);
  const bytes = toolOutput(program, ['/adr', '0x7000', '0x7000', '--xref'], 'prog.lst', 'OUT:\tEQU\t&H1234\n');
  const html = listingMarkup(bytes, 'listing').chunks.map((chunk) => chunk.html).join('');
  assert.match(html, /CAL\t<a href="#map-OUT">OUT<\/a>/);
  assert.match(html, /<span class="line" id="map-OUT"> OUT +: +1234h<\/span>/);
  assert.match(html, /<span class="line" id="addr-7000">7000: 773412/);
  assert.match(html, /LBL7005:\t+; jumped from <a href="#addr-7003">7003<\/a>/);
  const source = toolOutput(program, ['/adr', '0x7000', '0x7000', '/nc', '--xref'], 'prog.s', 'OUT:\tEQU\t&H1234\n');
  const sourceHtml = listingMarkup(source, 'source').chunks.map((chunk) => chunk.html).join('');
  assert.match(sourceHtml, /<span class="line" id="label-OUT">OUT:\tEQU\t&amp;H1234\t;called from 7000<\/span>/);
  assert.match(sourceHtml, /CAL\t<a href="#label-OUT">OUT<\/a>/);
});

test('the name in NAME+N is a link; conditions, registers, strings and escaped characters are not', () => {
  const listing = Buffer.from('HD61700 DISASSEMBLER - DISASSEMBLY LIST OF [p.bin]\r\n' +
    '7000: \t\t\tZ:\t\r\n7000: 30007000\t"0 p "\t\tJP\tZ,Z\r\n7003: 22\t"""\t\tDB\t"Z;Z"\t; Z\r\n' +
    '7004: D1011470\t"\xd1  p"\t\tLDW\t$1,TBL+4*2\r\n7008: \t\t\tTBL:\r\n' +
    '7008: 00\t" "\t\tDB\t<lt>&(amp)\r\n7009: \t\t\tlt:\r\n700A: \t\t\tamp:\r\n', 'latin1');
  const html = listingMarkup(listing, 'listing').chunks.map((chunk) => chunk.html).join('');
  assert.deepStrictEqual([...html.matchAll(/<a [^>]*>[^<]*<\/a>[^\n]*/g)].map((m) => m[0]), ['<a href="#label-TBL">TBL</a>+4*2</span>',
    '<a href="#label-lt">lt</a>&gt;&amp;(<a href="#label-amp">amp</a>)</span>']);
});
