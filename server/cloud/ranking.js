// The rank key that orders a board in one index, and the cursor of a paged top list.
// Relies on nothing; the verifier worker writes entries with the same key.
'use strict';

const SCORE_DIGITS = 10;
const TIME_DIGITS = 14;
const MAX_SCORE = 10 ** SCORE_DIGITS - 1;

// Ascending order of the key is board order: the higher score first, then the earlier
// achievement, then the lower run id, so one B-tree index answers top lists and ranks.
function rankKey(score, achievedAtMs, runId) {
  const inverted = String(MAX_SCORE - score).padStart(SCORE_DIGITS, '0');
  const time = String(achievedAtMs).padStart(TIME_DIGITS, '0');
  return `${inverted}.${time}.${runId}`;
}

const CURSOR = /^([1-9][0-9]{0,8})\|([0-9]{10}\.[0-9]{14}\.[A-Za-z0-9]{1,32})$/;

function makeCursor(rank, key) {
  return `${rank}|${key}`;
}

// Null when the text is no cursor this server made.
function readCursor(text) {
  const m = CURSOR.exec(text);
  return m ? { rank: Number(m[1]), key: m[2] } : null;
}

module.exports = { MAX_SCORE, rankKey, makeCursor, readCursor };
