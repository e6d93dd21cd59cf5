// Player names: the generated one a new player gets, and the check of a chosen one.
// Relies on Node's crypto. The game's font holds printable ASCII whatever the content's texts;
// its other glyphs follow those texts and may go, so a name keeps to what always stays.
'use strict';

const crypto = require('crypto');

const MAX_LENGTH = 12;

function generatedName() {
  return `Pilot-${String(crypto.randomInt(0, 10000)).padStart(4, '0')}`;
}

// The reason a name is refused, or null when it is fine.
function nameProblem(name) {
  if (typeof name !== 'string') {
    return 'the name must be text';
  }
  const chars = Array.from(name);
  if (chars.length === 0 || name.trim().length === 0) {
    return 'the name is empty';
  }
  if (chars.length > MAX_LENGTH) {
    return `the name is longer than ${MAX_LENGTH} characters`;
  }
  const bad = chars.find(c => c < ' ' || c > '~');
  if (bad !== undefined) {
    return `the game cannot show the character ${JSON.stringify(bad)}`;
  }
  if (name !== name.trim()) {
    return 'the name starts or ends with a space';
  }
  return null;
}

module.exports = { MAX_LENGTH, generatedName, nameProblem };
