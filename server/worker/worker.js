// The verifier: claims the oldest pending run, replays it with scripts/verify-run, records the
// verdict and, for a verified run, the player's best per period. Relies on node-postgres (from
// Parse Server's installation) and the tables Parse Server made from server/schema.json.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const { rankKey } = require('../cloud/ranking');

const BOARD = 'score';
const VERIFY_RUN = path.resolve(__dirname, '..', '..', 'scripts', 'verify-run');
const VERDICTS = { 0: 'verified', 1: 'rejected', 2: 'unverifiable', 3: 'unverifiable' };

function usage() {
  console.error('usage: worker.js --config FILE [--drain]');
  process.exit(2);
}

function readConfig(argv) {
  let file = null;
  let drain = false;
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--config' && i + 1 < argv.length) {
      file = argv[++i];
    } else if (argv[i] === '--drain') {
      drain = true;
    } else {
      usage();
    }
  }
  if (!file) {
    usage();
  }
  // Holds the database password: a file only its owner reads, never an argument.
  const config = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (const field of ['databaseURI', 'parseModules', 'games']) {
    if (config[field] === undefined) {
      throw new Error(`${file}: ${field} is missing`);
    }
  }
  return { config, drain };
}

function log(message) {
  console.log(`[worker] ${new Date().toISOString()} ${message}`);
}

function objectId() {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  return Array.from(crypto.randomBytes(10), b => alphabet[b % alphabet.length]).join('');
}

// A claim older than claimSeconds belongs to a worker that died or hung: it is taken again.
// Only runs of versions this worker has a game for: another worker may hold the others.
async function claim(db, me, claimSeconds, versions) {
  const result = await db.query(`
    UPDATE "Run" SET "claimedAt" = now(), "claimedBy" = $1, "updatedAt" = now()
    WHERE "objectId" = (
      SELECT "objectId" FROM "Run"
      WHERE "status" = 'pending' AND "version" = ANY($3)
        AND ("claimedAt" IS NULL OR "claimedAt" < now() - make_interval(secs => $2))
      ORDER BY "createdAt", "objectId" LIMIT 1 FOR UPDATE SKIP LOCKED)
    RETURNING "objectId", "player", "score", "frames", "version", "recording", "achievedAt", "day", "week"`,
  [me, claimSeconds, versions]);
  return result.rows[0] || null;
}

function verify(run, games, folder, allowDevelopment, contents) {
  const game = games[run.version];
  const file = path.join(folder, `${run.objectId}.txt`);
  try {
    fs.writeFileSync(file, zlib.gunzipSync(Buffer.from(run.recording, 'base64')));
  } catch (e) {
    return Promise.resolve({ code: 2, reason: 'the recording does not unpack' });
  }
  return new Promise(resolve => {
    const args = [file, '--score', String(run.score), '--frames', String(run.frames)];
    if (allowDevelopment) {
      args.push('--allow-development');
    }
    // The browser build's content of this version, which its runs are recorded with.
    for (const dir of (contents && contents[run.version]) || []) {
      args.push('--content', dir);
    }
    const child = spawn(VERIFY_RUN, args, {
      env: { ...process.env, AEROLUNE_EXE: game },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let said = '';
    const keep = chunk => {
      said = (said + chunk).slice(-4000);
    };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    // verify-run bounds its replay by the claimed frames; this only catches verify-run itself
    // hanging, so one submission can never hold the worker.
    const limitMs = (3 * (2 * run.frames * 0.0002 + 10) + 60) * 1000;
    const killer = setTimeout(() => child.kill('SIGKILL'), limitMs);
    child.on('close', code => {
      clearTimeout(killer);
      fs.rmSync(file, { force: true });
      const lines = said.trim().split('\n');
      resolve({ code: code === null ? 2 : code, reason: lines[lines.length - 1].slice(0, 300) });
    });
  });
}

// A deadlock aborts one side only; the verdict is still good and is written again.
async function record(db, run, status, reason) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await recordOnce(db, run, status, reason);
    } catch (e) {
      if (e.code !== '40P01' || attempt === 3) {
        throw e;
      }
      log(`run ${run.objectId}: deadlock while recording, again (${attempt})`);
    }
  }
}

// One statement per period: the unique index on board, period and player makes concurrent
// verdicts for one player meet in the same row, and only a better rank key replaces it.
// Periods go in key order ('all' < 'day:' < 'week:'), the order setName locks a player's rows in.
async function recordOnce(db, run, status, reason) {
  await db.query('BEGIN');
  try {
    await db.query(`UPDATE "Run" SET "status" = $2, "reason" = $3, "verifiedAt" = now(), "updatedAt" = now()
                    WHERE "objectId" = $1`, [run.objectId, status, reason]);
    if (status === 'verified') {
      const key = rankKey(run.score, run.achievedAt.getTime(), run.objectId);
      for (const period of ['all', run.day, run.week]) {
        await db.query(`
          INSERT INTO "BoardEntry" ("objectId", "createdAt", "updatedAt", "board", "period", "player", "name",
                                    "score", "achievedAt", "run", "rankKey")
          VALUES ($1, now(), now(), $2, $3, $4, (SELECT "displayName" FROM "_User" WHERE "objectId" = $4),
                  $5, $6, $7, $8)
          ON CONFLICT ("board", "period", "player") DO UPDATE
            SET "score" = EXCLUDED."score", "achievedAt" = EXCLUDED."achievedAt", "run" = EXCLUDED."run",
                "rankKey" = EXCLUDED."rankKey", "name" = EXCLUDED."name", "updatedAt" = now()
            WHERE EXCLUDED."rankKey" < "BoardEntry"."rankKey"`,
        [objectId(), BOARD, period, run.player, run.score, run.achievedAt, run.objectId, key]);
      }
    }
    await db.query('COMMIT');
  } catch (e) {
    await db.query('ROLLBACK');
    throw e;
  }
}

async function main() {
  const { config, drain } = readConfig(process.argv.slice(2));
  const { Client } = require(path.join(config.parseModules, 'pg'));
  const db = new Client({ connectionString: config.databaseURI });
  await db.connect();
  const me = `${os.hostname()}:${process.pid}`;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'aerolune-verify-'));
  let stopping = false;
  const stop = () => {
    stopping = true;
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  log(`verifying versions ${Object.keys(config.games).join(', ') || '(none)'}`);
  try {
    while (!stopping) {
      const run = await claim(db, me, config.claimSeconds || 300, Object.keys(config.games));
      if (!run) {
        if (drain) {
          break;
        }
        await new Promise(resolve => setTimeout(resolve, config.pollMilliseconds || 500));
        continue;
      }
      const { code, reason } = await verify(run, config.games, folder, config.allowDevelopment === true,
        config.contents);
      const status = VERDICTS[code] || 'unverifiable';
      await record(db, run, status, reason);
      log(`run ${run.objectId}: ${status} (${reason})`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    await db.end();
  }
}

main().catch(e => {
  console.error(`[worker] ${e.stack || e}`);
  process.exit(1);
});
