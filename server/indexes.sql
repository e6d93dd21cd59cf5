-- Indexes Parse Server's schema cannot express: uniqueness and the board's rank order.
-- Run once the classes exist; every statement may run again.
CREATE UNIQUE INDEX IF NOT EXISTS "BoardEntry_player" ON "BoardEntry" ("board", "period", "player");
CREATE INDEX IF NOT EXISTS "BoardEntry_rank" ON "BoardEntry" ("board", "period", "rankKey");
-- A new name rewrites all of a player's rows without reading the whole board.
CREATE INDEX IF NOT EXISTS "BoardEntry_by_player" ON "BoardEntry" ("player");
CREATE UNIQUE INDEX IF NOT EXISTS "Run_player_digest" ON "Run" ("player", "digest");
CREATE INDEX IF NOT EXISTS "Run_pending" ON "Run" ("createdAt", "objectId") WHERE "status" = 'pending';
CREATE INDEX IF NOT EXISTS "Run_player_status" ON "Run" ("player", "status");
