// The "Options" text split into arguments as a POSIX shell splits words:
// blanks part them; single quotes keep everything up to the next one;
// double quotes keep everything but a backslash before $ ` " \ or a line
// end; a backslash outside quotes keeps the next character (and with a line
// end, drops both). Nothing is expanded.
'use strict';

const BLANKS = ' \t\n';
const ESCAPED_IN_DOUBLE_QUOTES = '$`"\\\n';

// { words: [{ text, start, end }], error } where start and end place each
// word in the text; error names an unclosed quote, words is empty then.
function splitShellWords(text) {
  const words = [];
  let word = null;
  let at = 0;
  const begin = () => { if (!word) word = { text: '', start: at, end: at }; };
  while (at < text.length) {
    const c = text[at];
    if (BLANKS.includes(c)) {
      if (word) { word.end = at; words.push(word); word = null; }
      at++;
    } else if (c === '\\') {
      if (text[at + 1] === '\n') { at += 2; continue; }
      begin();
      word.text += text.slice(at + 1, at + 2);
      at += 2;
    } else if (c === "'") {
      begin();
      const close = text.indexOf("'", at + 1);
      if (close < 0) return { words: [], error: 'a single quote is not closed' };
      word.text += text.slice(at + 1, close);
      at = close + 1;
    } else if (c === '"') {
      begin();
      at++;
      for (;;) {
        if (at >= text.length) return { words: [], error: 'a double quote is not closed' };
        const inner = text[at];
        if (inner === '"') { at++; break; }
        if (inner === '\\' && ESCAPED_IN_DOUBLE_QUOTES.includes(text[at + 1] || '')) {
          if (text[at + 1] !== '\n') word.text += text[at + 1];
          at += 2;
        } else {
          word.text += inner;
          at++;
        }
      }
    } else {
      begin();
      word.text += c;
      at++;
    }
  }
  if (word) { word.end = at; words.push(word); }
  return { words, error: null };
}

if (typeof module === 'object') module.exports = { splitShellWords };
