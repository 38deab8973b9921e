// Writes the cases on which regex_tests holds Pallomir's one-match-at-a-time
// run against the system object's own global run: generated patterns (every
// escape form, classes, quantifiers and lazy forms, look-aheads,
// alternatives with empty sides, anchors, back references past the last
// group), each over a few sources (ASCII, Chinese, CR LF) with random
// flags and a replacement of "$" forms.
//
// Under Wine the object's global Execute and Replace never end once they
// meet an empty match, so only cases on which node's RegExp (the same
// ECMAScript reading) meets none are written; the test bounds each case in
// time all the same. Left out as well:
// - "$00" in a replacement: Wine's object reads before its first group
//   there and faults (the unit tests hold Pallomir's own "$00" apart).
// - Patterns node refuses.
// - Look-aheads with nothing inside (see atom()): Wine's engine's own
//   reading, not node's.
// Deterministic: the same seed gives the same file.
//
// Usage: node stepped_run_cases.js OUTPUT
// Each line: pattern, source, replacement and flags ("i" ignore case, "m"
// multi-line, "-" neither), tab-separated, each field printable ASCII with
// any other UTF-16 unit (and "%") written as "%" and four hex digits.
'use strict';
const fs = require('fs');

let seed = 55;
function random() {  // mulberry32
  seed = (seed + 0x6d2b79f5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

const literals = ['a', 'b', 'x', '1', ' ', '中', '文', '.', ',', '_', '\r', '\n'];
const escapes = [
  '\\d', '\\D', '\\w', '\\W', '\\s', '\\S', '\\b', '\\B', '\\n', '\\r', '\\t', '\\f', '\\v',
  '\\x61', '\\x4E', '\\x01', '\\u4e2d', '\\u0061', '\\cJ', '\\cM', '\\0', '\\01', '\\02', '\\1', '\\2',
  '\\3', '\\12', '\\.', '\\*', '\\\\', '\\/', '\\-', '\\$', '\\^', '\\(', '\\)', '\\[', '\\]', '\\|',
  '\\{', '\\}', '\\?', '\\+', '\\a', '\\中',
];
const classes = [
  '[ab]', '[^a ]', '[a-c]', '[\\d\\s]', '[中文]', '[^\\r\\n]', '[\\b]', '[.]', '[\\x01\\x02]', '[^]',
  '[]', '[\\w-]', '[^\\w]', '[1-9a]', '[\\u4e00-\\u9fa5]', '[\\1]',
];
const quantifiers = ['*', '+', '?', '{2}', '{1,}', '{0,2}', '{1,2}'];
const assertions = ['^', '$', '\\b', '\\B'];

function atom(depth) {
  const r = random();
  if (r < 0.3) return { text: pick(literals), quantifiable: true };
  if (r < 0.55) {
    const e = pick(escapes);
    return { text: e, quantifiable: e !== '\\b' && e !== '\\B' };
  }
  if (r < 0.68) return { text: pick(classes), quantifiable: true };
  if (r < 0.76) return { text: pick(assertions), quantifiable: false };
  if (depth >= 2) return { text: pick(literals), quantifiable: true };
  const kind = pick(['(', '(', '(?:', '(?=', '(?!']);
  let body = disjunction(depth + 1);
  // Wine's engine reads a look-ahead with nothing inside ("(?!)", "(?=)",
  // "(?!(?:))") its own way: "(?!)" alone matches empty text, "(?=)b"
  // matches nothing; node reads them as ECMAScript does.
  if (kind.startsWith('(?') && kind !== '(?:') {
    while (body.replace(/\(\?:|[()]/g, '') === '') body = disjunction(depth + 1);
  }
  return { text: kind + body + ')', quantifiable: kind === '(' || kind === '(?:' };
}

function alternative(depth) {
  let text = '';
  const n = Math.floor(random() * 4);
  for (let i = 0; i < n; ++i) {
    const a = atom(depth);
    text += a.text;
    if (a.quantifiable && random() < 0.4) {
      text += pick(quantifiers);
      if (random() < 0.3) text += '?';
    }
  }
  return text;
}

function disjunction(depth) {
  let text = alternative(depth);
  while (random() < 0.25) text += '|' + alternative(depth);
  return text;
}

const sources = [
  'ab1 \x01a\x02b_c.d\x01 aab  x,AB',
  '中文ab 中\x01文，中中x\n文b',
  'a\r\nb1\r\n\r\n中 x\x02\r\n\x01.',
  'xa\x01a\x01b\x01',
];
const replacementPieces = [
  '-', '中', '$$', '$&', '$`', "$'", '$0', '$1', '$2', '$3', '$01', '$02', '$10', '$12', '$99', '$', '$a',
];
function replacement() {
  let text = '';
  const n = 1 + Math.floor(random() * 4);
  for (let i = 0; i < n; ++i) text += pick(replacementPieces);
  // Joined pieces may spell "$00" ("$" then "$0" then "0"): Wine faults on it.
  return text.includes('$00') ? text.replace(/\$00/g, '$0-0') : text;
}

// Printable ASCII as it is but for "%", every other UTF-16 unit as "%"
// and four hex digits.
const hex = (s) => Array.from({ length: s.length }, (_, i) => {
  const unit = s.charCodeAt(i);
  return unit >= 0x20 && unit < 0x7f && unit !== 0x25 ? s[i] : '%' + unit.toString(16).padStart(4, '0');
}).join('');

const lines = [];
const kPatterns = 2500;
for (let p = 0; p < kPatterns; ++p) {
  const pattern = disjunction(0);
  for (const source of sources) {
    const flags = (random() < 0.5 ? 'i' : '') + (random() < 0.5 ? 'm' : '');
    let re;
    try {
      re = new RegExp(pattern, 'g' + flags);
    } catch (e) {
      continue;
    }
    const matches = [...source.matchAll(re)];
    if (matches.some((m) => m[0].length === 0)) continue;
    lines.push([hex(pattern), hex(source), hex(replacement()), flags || '-'].join('\t'));
  }
}
fs.writeFileSync(process.argv[2], lines.join('\n') + '\n');
