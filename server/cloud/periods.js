// Period keys of the boards (all time, the UTC day, the ISO week) and the server's clock.
// Relies on Node alone; the test stack may name a clock file, which clients cannot reach.
'use strict';

const fs = require('fs');

const PERIODS = ['all', 'week', 'day'];

// The test stack points this at a file holding an instant, so period boundaries can be
// crossed on demand; without it the server's own clock decides.
function now() {
  const file = process.env.AEROLUNE_SERVER_CLOCK_FILE;
  if (!file) {
    return new Date();
  }
  const text = fs.readFileSync(file, 'utf8').trim();
  const when = new Date(text);
  if (Number.isNaN(when.getTime())) {
    throw new Error(`${file}: not an instant: ${JSON.stringify(text)}`);
  }
  return when;
}

function pad(n, width) {
  return String(n).padStart(width, '0');
}

function dayKey(when) {
  return `day:${pad(when.getUTCFullYear(), 4)}-${pad(when.getUTCMonth() + 1, 2)}-${pad(when.getUTCDate(), 2)}`;
}

// The ISO week starts on Monday and belongs to the year of its Thursday.
function weekKey(when) {
  const day = new Date(Date.UTC(when.getUTCFullYear(), when.getUTCMonth(), when.getUTCDate()));
  const weekday = (day.getUTCDay() + 6) % 7; // Monday 0 .. Sunday 6
  day.setUTCDate(day.getUTCDate() - weekday + 3);
  const year = day.getUTCFullYear();
  const firstThursday = new Date(Date.UTC(year, 0, 4));
  firstThursday.setUTCDate(firstThursday.getUTCDate() - ((firstThursday.getUTCDay() + 6) % 7) + 3);
  const week = 1 + Math.round((day - firstThursday) / (7 * 86400000));
  return `week:${pad(year, 4)}-W${pad(week, 2)}`;
}

function periodKey(period, when) {
  switch (period) {
    case 'all':
      return 'all';
    case 'week':
      return weekKey(when);
    case 'day':
      return dayKey(when);
    default:
      return null;
  }
}

module.exports = { PERIODS, now, dayKey, weekKey, periodKey };
