-- Rank counts that keep a player's rank a bounded lookup however far down the board they are.
-- Relies on the rank key's layout (server/cloud/ranking.js); triggers keep the counts with every write.
--
-- Each entry maps to a point: the inverted score in the high 31 bits, the second it was achieved
-- in the low 32, so points order like rank keys. The counts form a radix tree over points with
-- 8-bit digits: level L counts the entries whose point shifted right by 8 L bits is the bucket.
-- A rank sums at most 255 sibling buckets on each of seven levels, and counts through the index
-- only the entries of its own level-1 bucket (the same score within 256 seconds).
CREATE TABLE IF NOT EXISTS "BoardRankCount" (
  "board" text NOT NULL,
  "period" text NOT NULL,
  "level" smallint NOT NULL,
  "bucket" bigint NOT NULL,
  "entries" bigint NOT NULL,
  PRIMARY KEY ("board", "period", "level", "bucket")
);

CREATE OR REPLACE FUNCTION aerolune_rank_point(key text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  score bigint := 9999999999 - substr(key, 1, 10)::bigint;
  second bigint := substr(key, 12, 14)::bigint / 1000;
BEGIN
  IF score < 0 OR score > 2147483647 OR second < 0 OR second >= 4294967296 THEN
    RAISE EXCEPTION 'rank key % is outside what the rank counts hold', key;
  END IF;
  RETURN ((2147483647 - score) << 32) | second;
END $$;

-- One statement per write, the changes summed per bucket and applied in key order, so two
-- verdicts at once lock shared buckets in the same order and never deadlock on them.
CREATE OR REPLACE FUNCTION aerolune_count_ranks() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  changes text := CASE TG_OP
    WHEN 'INSERT' THEN 'SELECT "board", "period", "rankKey", 1 FROM new_rows'
    WHEN 'DELETE' THEN 'SELECT "board", "period", "rankKey", -1 FROM old_rows'
    ELSE 'SELECT "board", "period", "rankKey", 1 FROM new_rows
          UNION ALL SELECT "board", "period", "rankKey", -1 FROM old_rows' END;
BEGIN
  EXECUTE format($q$
    INSERT INTO "BoardRankCount" AS c ("board", "period", "level", "bucket", "entries")
    SELECT d.board, d.period, l.level, aerolune_rank_point(d.key) >> (8 * l.level), sum(d.change)
    FROM (%s) AS d (board, period, key, change), generate_series(1, 7) AS l (level)
    GROUP BY 1, 2, 3, 4
    HAVING sum(d.change) <> 0
    ORDER BY 1, 2, 3, 4
    ON CONFLICT ("board", "period", "level", "bucket") DO UPDATE SET "entries" = c."entries" + EXCLUDED."entries"
  $q$, changes);
  RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS "BoardEntry_count_insert" ON "BoardEntry";
DROP TRIGGER IF EXISTS "BoardEntry_count_update" ON "BoardEntry";
DROP TRIGGER IF EXISTS "BoardEntry_count_delete" ON "BoardEntry";
CREATE TRIGGER "BoardEntry_count_insert" AFTER INSERT ON "BoardEntry"
  REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION aerolune_count_ranks();
CREATE TRIGGER "BoardEntry_count_update" AFTER UPDATE ON "BoardEntry"
  REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION aerolune_count_ranks();
CREATE TRIGGER "BoardEntry_count_delete" AFTER DELETE ON "BoardEntry"
  REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION aerolune_count_ranks();

-- The entries before the key: whole buckets from the counts, the key's own bucket from the index.
CREATE OR REPLACE FUNCTION aerolune_rank(board text, period text, key text) RETURNS bigint
LANGUAGE plpgsql STABLE STRICT AS $$
DECLARE
  point bigint := aerolune_rank_point(key);
  second bigint := point & 4294967295;
  before bigint := 0;
  counted bigint;
BEGIN
  FOR depth IN 1..7 LOOP
    SELECT coalesce(sum(c."entries"), 0) INTO counted FROM "BoardRankCount" c
    WHERE c."board" = aerolune_rank.board AND c."period" = aerolune_rank.period AND c."level" = depth
      AND c."bucket" >= CASE WHEN depth = 7 THEN 0 ELSE (point >> (8 * (depth + 1))) << 8 END
      AND c."bucket" < point >> (8 * depth);
    before := before + counted;
  END LOOP;
  SELECT count(*) INTO counted FROM "BoardEntry" e
  WHERE e."board" = aerolune_rank.board AND e."period" = aerolune_rank.period
    AND e."rankKey" >= substr(key, 1, 11) || lpad((((second >> 8) << 8) * 1000)::text, 14, '0')
    AND e."rankKey" < key;
  RETURN 1 + before + counted;
END $$;
