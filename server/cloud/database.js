// Direct SQL for what Parse queries cannot ask, such as a rank from the board's rank counts.
// Relies on node-postgres from Parse Server's own installation and a private file naming the database.
'use strict';

const fs = require('fs');
const { createRequire } = require('module');

let pool = null;

// The database address holds its password, so it comes from a file only the owner reads.
function open() {
  const file = process.env.AEROLUNE_DATABASE_FILE;
  if (!file) {
    throw new Error('AEROLUNE_DATABASE_FILE names no file with the database address');
  }
  const { databaseURI } = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (typeof databaseURI !== 'string') {
    throw new Error(`${file}: databaseURI is missing`);
  }
  // Parse Server's own node-postgres: the Cloud Code folder has no modules of its own.
  const { Pool } = createRequire(require.main.filename)('pg');
  const opened = new Pool({ connectionString: databaseURI, max: 10 });
  // An idle connection the server drops must not take the process down with it.
  opened.on('error', e => console.error(`[cloud] database connection lost: ${e.message}`));
  return opened;
}

async function query(text, values) {
  if (!pool) {
    pool = open();
  }
  return (await pool.query(text, values)).rows;
}

module.exports = { query };
