// Cloud Code of the leaderboard: guards on the game classes and the functions players call.
// Relies on Parse Server 8's Cloud Code API; the verifier worker fills the boards it reads.
'use strict';

const { PERIODS, now, dayKey, weekKey, periodKey } = require('./periods');
const { makeCursor, readCursor } = require('./ranking');
const { generatedName, nameProblem } = require('./names');
const { Refused, checkSubmission } = require('./submission');
const database = require('./database');

const BOARD = 'score';
const MAX_TOP = 50;
const AROUND = 10;
const MASTER = { useMasterKey: true };

function refuse(message) {
  return new Parse.Error(Parse.Error.VALIDATION_ERROR, message);
}

// Class-level permissions already shut clients out; this holds even if they are loosened.
for (const className of ['Run', 'BoardEntry']) {
  Parse.Cloud.beforeSave(className, request => {
    if (!request.master) {
      throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, `${className} is written by the server only`);
    }
  });
  Parse.Cloud.beforeDelete(className, request => {
    if (!request.master) {
      throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, `${className} is written by the server only`);
    }
  });
}

// A new player gets a generated name; afterwards only setName changes it.
Parse.Cloud.beforeSave(Parse.User, request => {
  if (request.master) {
    return;
  }
  if (!request.original) {
    request.object.set('displayName', generatedName());
  } else if (request.object.dirty('displayName')) {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'the name is changed through setName');
  }
});

function period(request) {
  const name = request.params.period === undefined ? 'all' : request.params.period;
  if (!PERIODS.includes(name)) {
    throw refuse(`period must be one of ${PERIODS.join(', ')}`);
  }
  return { name, key: periodKey(name, now()) };
}

function entries(query) {
  return query.find(MASTER);
}

function boardQuery(key) {
  return new Parse.Query('BoardEntry').equalTo('board', BOARD).equalTo('period', key);
}

function row(entry, rank, user) {
  return {
    rank,
    name: entry.get('name'),
    score: entry.get('score'),
    achievedAt: entry.get('achievedAt').toISOString(),
    me: entry.get('player') === user.id,
  };
}

async function ownEntry(user, key) {
  return boardQuery(key).equalTo('player', user.id).first(MASTER);
}

// A lookup in the rank counts (server/ranks.sql) that costs the same at any rank.
async function rankOf(entry, key) {
  const [found] = await database.query('SELECT aerolune_rank($1, $2, $3) AS rank', [BOARD, key, entry.get('rankKey')]);
  return Number(found.rank);
}

Parse.Cloud.define('submitRun', async request => {
  let fields;
  try {
    fields = checkSubmission(request.params);
  } catch (e) {
    if (e instanceof Refused) {
      throw refuse(e.message);
    }
    throw e;
  }
  const user = request.user;
  const when = now();
  const run = new Parse.Object('Run');
  run.set(fields);
  run.set({
    player: user.id,
    status: 'pending',
    reason: '',
    achievedAt: when,
    day: dayKey(when),
    week: weekKey(when),
  });
  try {
    await run.save(null, MASTER);
  } catch (e) {
    // The same recording sent again (a retry after a lost answer) is the run already stored.
    if (e.code !== Parse.Error.DUPLICATE_VALUE) {
      throw e;
    }
    const stored = await new Parse.Query('Run').equalTo('player', user.id).equalTo('digest', fields.digest)
      .first(MASTER);
    return { run: stored.id, status: stored.get('status'), duplicate: true };
  }
  return { run: run.id, status: 'pending', duplicate: false };
}, { requireUser: true });

Parse.Cloud.define('topScores', async request => {
  const { name, key } = period(request);
  const limit = request.params.limit === undefined ? 20 : request.params.limit;
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_TOP) {
    throw refuse(`limit must be a whole number from 1 to ${MAX_TOP}`);
  }
  let first = 1;
  const query = boardQuery(key).ascending('rankKey').limit(limit);
  if (request.params.cursor !== undefined) {
    const cursor = typeof request.params.cursor === 'string' ? readCursor(request.params.cursor) : null;
    if (!cursor) {
      throw refuse('cursor is not one this server gave out');
    }
    query.greaterThan('rankKey', cursor.key);
    first = cursor.rank + 1;
  }
  const found = await entries(query);
  // The rank a cursor carries is the client's word and goes stale as the board moves; a later
  // page counts from its first entry's own rank.
  if (request.params.cursor !== undefined && found.length > 0) {
    first = await rankOf(found[0], key);
  }
  const rows = found.map((entry, i) => row(entry, first + i, request.user));
  const more = found.length === limit;
  return {
    period: name,
    key,
    entries: rows,
    cursor: more ? makeCursor(first + found.length - 1, found[found.length - 1].get('rankKey')) : null,
  };
}, { requireUser: true });

Parse.Cloud.define('aroundMe', async request => {
  const { name, key } = period(request);
  const mine = await ownEntry(request.user, key);
  if (!mine) {
    return { period: name, key, rank: null, entries: [] };
  }
  // Up to twice the span on each side, so a player near an end still sees a full window.
  const [rank, above, below] = await Promise.all([
    rankOf(mine, key),
    entries(boardQuery(key).lessThan('rankKey', mine.get('rankKey')).descending('rankKey').limit(2 * AROUND)),
    entries(boardQuery(key).greaterThan('rankKey', mine.get('rankKey')).ascending('rankKey').limit(2 * AROUND)),
  ]);
  let up = Math.min(AROUND, above.length);
  let down = Math.min(AROUND, below.length);
  if (up < AROUND) {
    down = Math.min(below.length, 2 * AROUND - up);
  }
  if (down < AROUND) {
    up = Math.min(above.length, 2 * AROUND - down);
  }
  const window = [...above.slice(0, up).reverse(), mine, ...below.slice(0, down)];
  const firstRank = rank - up;
  return { period: name, key, rank, entries: window.map((e, i) => row(e, firstRank + i, request.user)) };
}, { requireUser: true });

Parse.Cloud.define('myRank', async request => {
  const { name, key } = period(request);
  const [user, mine, pending] = await Promise.all([
    new Parse.Query(Parse.User).get(request.user.id, MASTER),
    ownEntry(request.user, key),
    new Parse.Query('Run').equalTo('player', request.user.id).equalTo('status', 'pending').count(MASTER),
  ]);
  return {
    period: name,
    key,
    name: user.get('displayName'),
    rank: mine ? await rankOf(mine, key) : null,
    best: mine ? mine.get('score') : null,
    pending,
  };
}, { requireUser: true });

Parse.Cloud.define('setName', async request => {
  const name = request.params.name;
  const problem = nameProblem(name);
  if (problem) {
    throw refuse(problem);
  }
  const user = await new Parse.Query(Parse.User).get(request.user.id, MASTER);
  user.set('displayName', name);
  await user.save(null, MASTER);
  // The board shows names without a join; every row of the player follows the new one, in
  // one statement however many days and weeks they have played. Rows are locked in the
  // worker's order, so a verdict recorded meanwhile waits instead of deadlocking.
  await database.query(`
    UPDATE "BoardEntry" SET "name" = $1, "updatedAt" = now()
    WHERE "objectId" IN (SELECT "objectId" FROM "BoardEntry" WHERE "player" = $2
                         ORDER BY "board", "period" FOR UPDATE)`, [name, request.user.id]);
  return { name };
}, { requireUser: true });
