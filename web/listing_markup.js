// The markup of a listing or assembler source file for the page: its text,
// each line as written, with every operand that names a label made a link to
// the line where the label stands, and in a listing every address of a
// "called from" / "jumped from" / "referred from" comment a link to its line.
// The character column is shown from the line's own bytes. Built in the
// worker, in chunks of lines that the page appends one after another.
'use strict';

const LINES_PER_CHUNK = 400;
const NAME = '[A-Za-z_@][A-Za-z0-9_@]*';
const NAME_START = /^[A-Za-z_@]/;
// The pieces of escaped operand text that are never cut: a string, an
// entity, or a word with the "&" or "$" that may lead it.
const OPERAND_TOKEN = /&quot;.*?(?:&quot;|$)|&(?:lt|gt);|(?:&amp;|\$)?[A-Za-z0-9_@]+|&amp;/g;
// Operand words of the instruction set that a label of the same name could
// not be told from: conditions, registers and the ",JR" suffix.
const OPERAND_WORDS = new Set(['Z', 'NC', 'LZ', 'UZ', 'NZ', 'C', 'NLZ', 'SX', 'SY', 'SZ', 'PE',
  'PD', 'IB', 'UA', 'IA', 'IE', 'TM', 'IX', 'IY', 'IZ', 'US', 'SS', 'KY', 'PO', 'FL', 'JR']);

const LABEL_LINE = new RegExp(`^([0-9A-F]{4}): [\\t ]+(${NAME}):`);
const CODE_LINE = /^([0-9A-F]{4}): ([0-9A-F]{2,16})[\t ]+"/;
const SOURCE_LABEL = new RegExp(`^(${NAME}):`);
const MAP_ENTRY = new RegExp(` (${NAME}) +: +[0-9A-F]{4}h`, 'g');
const MAP_HEADER = ' - MAP LIST OF [';
const REFERENCE_LIST = /((?:called|jumped|referred) from)((?: [0-9A-F]{4})+)/g;

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const NEEDS_ESCAPE = /[&<>"]/;
function escapeHtml(text) {
  return NEEDS_ESCAPE.test(text) ? text.replace(/[&<>"]/g, (c) => ENTITIES[c]) : text;
}

// The file's bytes as a string of one character per byte.
function byteString(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
  }
  return text;
}

// Text of bytes (one character each) read as UTF-8, as symbol-file comments
// and "--charset utf8" columns are written.
const utf8 = new TextDecoder('utf-8');
function decodedText(byteText) {
  if (!/[\x80-\xff]/.test(byteText)) return byteText;
  const bytes = new Uint8Array(byteText.length);
  for (let i = 0; i < byteText.length; i++) bytes[i] = byteText.charCodeAt(i);
  return utf8.decode(bytes);
}

// How the column shows each byte: ASCII, half-width katakana, or a middle dot.
const SHOWN_CHARACTERS = Array.from({ length: 256 }, (_, byte) => {
  if (byte >= 0x20 && byte <= 0x7e) return escapeHtml(String.fromCharCode(byte));
  if (byte >= 0xa1 && byte <= 0xdf) return String.fromCharCode(0xff61 + byte - 0xa1);
  return '\u00b7';
});

// The length in the line of the column's character for byte: one byte, or
// the three of its katakana where the listing was written in UTF-8.
function columnCharacterLength(line, at, byte) {
  if (byte < 0xa1 || byte > 0xdf) return 1;
  const point = 0xff61 + byte - 0xa1;
  const encoded = String.fromCharCode(0xe0 | (point >> 12), 0x80 | ((point >> 6) & 0x3f), 0x80 | (point & 0x3f));
  return line.startsWith(encoded, at) ? 3 : 1;
}

// Where the lines stand that links lead to: labels by name, addresses of
// code and data lines by their four hex digits.
function findTargets(lines, kind) {
  const labels = new Map();
  const addresses = new Set();
  const mapEntries = new Set();
  let inMap = false;
  for (const line of lines) {
    if (kind === 'source') {
      const label = SOURCE_LABEL.exec(line);
      if (label && !labels.has(label[1])) labels.set(label[1], 'label-' + label[1]);
      continue;
    }
    if (inMap) {
      for (const entry of line.matchAll(MAP_ENTRY)) mapEntries.add(entry[1]);
      continue;
    }
    inMap = line.includes(MAP_HEADER);
    const code = CODE_LINE.exec(line);
    if (code) {
      addresses.add(code[1]);
      continue;
    }
    const label = LABEL_LINE.exec(line);
    if (label && !labels.has(label[2])) labels.set(label[2], 'label-' + label[2]);
  }
  for (const name of mapEntries) {
    if (!labels.has(name)) labels.set(name, 'map-' + name);
  }
  return { labels, addresses, mapEntries };
}

class LineMarkup {
  constructor(targets, kind) {
    this.targets = targets;
    this.kind = kind;
    this.idsGiven = new Set();
  }

  // An id for the first line that claims it; later claims get none.
  claim(id) {
    if (this.idsGiven.has(id)) return '';
    this.idsGiven.add(id);
    return id;
  }

  labelLink(name) {
    const id = OPERAND_WORDS.has(name) ? undefined : this.targets.labels.get(name);
    const text = escapeHtml(name);
    return id ? `<a href="#${id}">${text}</a>` : text;
  }

  // Operands with every label name a link; strings between quotes, numbers
  // (&H..., &B...) and registers ($...) are left be.
  operandsHtml(text) {
    return escapeHtml(text).replace(OPERAND_TOKEN, (token) =>
      (NAME_START.test(token) ? this.labelLink(token) : token));
  }

  commentHtml(text) {
    const escaped = escapeHtml(text);
    if (this.kind !== 'listing' || !escaped.includes(' from ')) return escaped;
    return escaped.replace(REFERENCE_LIST, (whole, words, list) => words + list.replace(/[0-9A-F]{4}/g,
      (address) => (this.targets.addresses.has(address) ? `<a href="#addr-${address}">${address}</a>` : address)));
  }

  // Blanks, a mnemonic, its operands and a comment after ";", any of them
  // absent; a ";" between quotes belongs to the operands.
  statementHtml(text) {
    let at = 0;
    while (at < text.length && (text[at] === '\t' || text[at] === ' ')) at++;
    if (text[at] === ';') return escapeHtml(text.slice(0, at)) + this.commentHtml(text.slice(at));
    let end = at;
    while (end < text.length && text[end] !== '\t' && text[end] !== ' ') end++;
    let html = escapeHtml(text.slice(0, end));
    let quoted = false;
    let stop = end;
    for (; stop < text.length; stop++) {
      if (text[stop] === '"') quoted = !quoted;
      if (text[stop] === ';' && !quoted) break;
    }
    html += this.operandsHtml(text.slice(end, stop));
    return html + this.commentHtml(text.slice(stop));
  }

  wrap(id, html) {
    const claimed = id ? this.claim(id) : '';
    return claimed ? `<span class="line" id="${claimed}">${html}</span>` : html;
  }

  codeLine(line, address, hex) {
    const open = line.indexOf('"', 6 + hex.length);
    let at = open + 1;
    let column = '';
    for (let i = 0; i < hex.length; i += 2) {
      const byte = parseInt(hex.slice(i, i + 2), 16);
      column += SHOWN_CHARACTERS[byte];
      at += columnCharacterLength(line, at, byte);
    }
    if (line[at] !== '"') return escapeHtml(decodedText(line));
    const html = escapeHtml(line.slice(0, open + 1)) + column + '"' +
      this.statementHtml(decodedText(line.slice(at + 1)));
    return this.wrap('addr-' + address, html);
  }

  listingLine(line, inMap) {
    if (inMap) {
      return escapeHtml(decodedText(line)).replace(MAP_ENTRY, (entry, name) =>
        (this.targets.labels.get(name) === 'map-' + name ? this.wrap('map-' + name, entry) : entry));
    }
    const code = CODE_LINE.exec(line);
    if (code) return this.codeLine(line, code[1], code[2]);
    const label = LABEL_LINE.exec(line);
    if (label) {
      const head = label[0];
      const html = escapeHtml(head) + this.statementHtml(decodedText(line.slice(head.length)));
      return this.wrap('label-' + label[2], html);
    }
    return escapeHtml(decodedText(line));
  }

  sourceLine(line) {
    const text = decodedText(line);
    if (text.startsWith(';') || text.startsWith('#')) return escapeHtml(text);
    const label = SOURCE_LABEL.exec(text);
    if (!label) return this.statementHtml(text);
    return this.wrap('label-' + label[1], escapeHtml(label[0]) + this.statementHtml(text.slice(label[0].length)));
  }
}

// The file's lines without their line ends (CR LF or LF).
function splitLines(text) {
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => (line.endsWith('\r') ? line.slice(0, -1) : line));
}

// The markup of a listing ('listing') or source file ('source') of bytes:
// { chunks: [{ html, lines }], lineCount }.
function listingMarkup(bytes, kind) {
  const lines = splitLines(byteString(bytes));
  const targets = findTargets(lines, kind);
  const markup = new LineMarkup(targets, kind);
  const chunks = [];
  let inMap = false;
  let chunk = [];
  for (const line of lines) {
    if (kind === 'source') {
      chunk.push(markup.sourceLine(line));
    } else {
      chunk.push(markup.listingLine(line, inMap));
      inMap = inMap || line.includes(MAP_HEADER);
    }
    if (chunk.length === LINES_PER_CHUNK) {
      chunks.push({ html: chunk.join('\n') + '\n', lines: chunk.length });
      chunk = [];
    }
  }
  if (chunk.length > 0) chunks.push({ html: chunk.join('\n') + '\n', lines: chunk.length });
  return { chunks, lineCount: lines.length };
}

if (typeof module === 'object') module.exports = { listingMarkup };
