#!/usr/bin/env python3
"""The leaderboard backend against real servers.

Starts the stack of server/backend.py (PostgreSQL, redis, two Parse Server processes behind
nginx with TLS) on loopback ports chosen here, with the server's clock read from a file this
test moves, and drives it the way a game and a cheat would: sign-ups, direct class access,
submissions of runs recorded by the game, the verifier worker, ranks, periods and the rate
limit. Exits 77 (skipped) naming what is missing when a program or package cannot be had.
"""

import base64
import gzip
import json
import os
import random
import re
import subprocess
import sys
import urllib.error
import urllib.request
import uuid
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "server"))
from backend import Backend, Limits, Options, game_version  # noqa: E402
from stack import MOUNT_PATH, log as stack_log  # noqa: E402
from harness import run_scenarios  # noqa: E402

SUBMIT_LIMIT = 8
READ_LIMIT = 30
MAX_SCORE = 1000000  # server/versions.json for the game's version


def log(message):
    stack_log(message, "leaderboard test")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class Client:
    """Speaks to the backend through nginx, as the game does."""

    def __init__(self, backend):
        self.backend = backend
        self.trust = backend.trust()

    def call(self, method, path, body=None, session=None, master=False):
        """The HTTP status and the decoded answer; errors are answers too."""
        headers = {"X-Parse-Application-Id": self.backend.app_id, "Content-Type": "application/json"}
        if session:
            headers["X-Parse-Session-Token"] = session
        if master:
            headers["X-Parse-Master-Key"] = self.backend.master_key
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(f"{self.backend.url}{MOUNT_PATH}{path}", data=data, method=method,
                                     headers=headers)
        try:
            with urllib.request.urlopen(req, timeout=60, context=self.trust) as answer:
                return answer.status, json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as e:
            text = e.read()
            try:
                return e.code, json.loads(text)
            except ValueError:
                return e.code, {"error": text.decode(errors="replace")}

    def sign_up(self, anonymous_id=None):
        status, user = self.call("POST", "/users", {"authData": {"anonymous": {"id": anonymous_id or str(uuid.uuid4())}}})
        check(status in (200, 201), f"sign-up answered {status}: {user}")
        return user

    def function(self, name, params, session):
        return self.call("POST", f"/functions/{name}", params, session=session)

    def result(self, name, params, session):
        status, answer = self.function(name, params, session)
        check(status == 200, f"{name}({params}) answered {status}: {answer}")
        return answer["result"]


class Recording:
    def __init__(self, path, score, frames, seed):
        self.path, self.score, self.frames, self.seed = path, score, frames, seed

    def packed(self, text=None):
        raw = text.encode() if text is not None else self.path.read_bytes()
        return base64.b64encode(gzip.compress(raw)).decode()

    def submission(self, game_version, **override):
        fields = {"score": self.score, "version": game_version, "seed": str(self.seed), "frames": self.frames,
                  "recording": self.packed()}
        fields.update(override)
        return fields


def record_run(game, folder, seed, frames):
    """A flight the game records; the autopilot's presses are ordinary input in the file."""
    work = folder / f"run-{seed}-{frames}"
    work.mkdir()
    path = work / "recording.txt"
    subprocess.run([game, "--headless", "--autopilot", "--frames", str(frames), "--seed", str(seed),
                    "--data-dir", work / "data", "--record", path, "--summary", work / "summary.json"],
                   check=True, capture_output=True, timeout=300)
    score = json.loads((work / "summary.json").read_text())["score"]
    return Recording(path, score, frames + 1, seed)


# --- the cases ---------------------------------------------------------------------------

class Scenario:
    def __init__(self, backend, client, args, folder, clock):
        self.backend, self.client, self.args, self.folder, self.clock = backend, client, args, folder, clock
        self.version = game_version(args.game)

    def set_clock(self, instant):
        self.clock.write_text(instant)

    def drain(self):
        argv = self.backend.start_worker(drain=True)
        result = subprocess.run(argv, capture_output=True, text=True, timeout=600, stdin=subprocess.DEVNULL)
        check(result.returncode == 0, f"the worker failed:\n{result.stdout}{result.stderr}")
        return result.stdout

    def sql(self, text):
        return self.backend.postgres.psql(text, csv=True).strip()

    def run_status(self, run_id):
        status, run = self.client.call("GET", f"/classes/Run/{run_id}", master=True)
        check(status == 200, f"run {run_id} cannot be read with the master key: {run}")
        return run["status"], run.get("reason", "")

    def counts(self):
        return self.sql('SELECT (SELECT count(*) FROM "Run") || \' \' || (SELECT count(*) FROM "BoardEntry")')

    def sign_ups(self):
        a = self.client.sign_up()
        check(re.fullmatch(r"Pilot-\d{4}", a.get("displayName", "")), f"a new player is named {a.get('displayName')!r}")
        again_id = str(uuid.uuid4())
        first, second = self.client.sign_up(again_id), self.client.sign_up(again_id)
        check(first["objectId"] == second["objectId"], "signing in again with the same anonymous id made a new player")
        status, _ = self.client.function("myRank", {}, None)
        check(status != 200, "a function answered a caller that is not signed in")

        session = a["sessionToken"]
        for name, reason in [("", "empty"), ("   ", "empty"), ("ThirteenChars", "longer than 12"),
                             ("Pil\u00f6t", "cannot show"), ("Tab\there", "cannot show"), (" Ace", "space"),
                             (12, "must be text")]:
            status, answer = self.client.function("setName", {"name": name}, session)
            check(status == 400 and reason in answer.get("error", ""),
                  f"setName({name!r}) answered {status} {answer}, expected a refusal saying {reason!r}")
        for name in ("Ace", "Twelve Chars", "x-_.!~"):
            check(self.client.result("setName", {"name": name}, session)["name"] == name, f"setName({name!r})")
        status, answer = self.client.call("PUT", f"/users/{a['objectId']}", {"displayName": "Forged"}, session=session)
        check(status >= 400, f"a player changed their own name directly: {status} {answer}")
        check(self.client.result("myRank", {}, session)["name"] == "x-_.!~", "the name did not stick")
        log("sign-ups and names: ok")
        return a

    def refused_client_operations(self, sessions, run_id, entry_id):
        before = self.counts()
        marker = {"score": 999999, "status": "verified", "name": "Cheat"}
        for cls, some_id in (("Run", run_id), ("BoardEntry", entry_id)):
            cases = [
                ("find", "GET", f"/classes/{cls}", None),
                ("get", "GET", f"/classes/{cls}/{some_id}", None),
                ("count", "GET", f"/classes/{cls}?count=1&limit=0", None),
                ("create", "POST", f"/classes/{cls}", marker),
                ("update", "PUT", f"/classes/{cls}/{some_id}", marker),
                ("delete", "DELETE", f"/classes/{cls}/{some_id}", None),
                ("batch create", "POST", "/batch",
                 {"requests": [{"method": "POST", "path": f"{MOUNT_PATH}/classes/{cls}", "body": marker}]}),
            ]
            for what, method, path, body in cases:
                for session in sessions:
                    status, answer = self.client.call(method, path, body, session=session)
                    refused = status >= 400 or (what == "batch create" and "error" in json.dumps(answer))
                    check(refused, f"{what} on {cls} ({'signed in' if session else 'anonymous'}) "
                                   f"answered {status}: {answer}")
        for what, method, path, body in [("create a class", "POST", "/classes/Cheat", {"score": 1}),
                                         ("define a class", "POST", "/schemas/Cheat", {"className": "Cheat"}),
                                         ("loosen permissions", "PUT", "/schemas/Run",
                                          {"classLevelPermissions": {"find": {"*": True}}})]:
            for session in sessions:
                status, answer = self.client.call(method, path, body, session=session)
                check(status >= 400, f"{what} answered {status}: {answer}")
        check(self.counts() == before, f"refused operations changed the classes: {before} -> {self.counts()}")
        check(self.sql("SELECT count(*) FROM information_schema.tables WHERE table_name = 'Cheat'") == "0",
              "a client made a class")
        check(self.sql('SELECT count(*) FROM "BoardEntry" WHERE "name" = \'Cheat\'') == "0", "a client wrote an entry")
        log("direct client operations refused: ok")

    def refused_submissions(self, recording):
        before = self.counts()
        bomb = base64.b64encode(gzip.compress(b"0" * (33 * 1024 * 1024))).decode()
        big = base64.b64encode(os.urandom(1100 * 1024)).decode()
        cases = [
            ("score", {"score": -1}), ("score", {"score": MAX_SCORE + 1}), ("score", {"score": 1.5}),
            ("score", {"score": "186"}), ("score", {"score": None}), ("score", {"score": True}),
            ("score", {"score": 2 ** 60}), ("version", {"version": "9.9.9"}), ("version", {"version": 1}),
            ("frames", {"frames": 0}), ("frames", {"frames": "many"}), ("seed", {"seed": "-1"}),
            ("seed", {"seed": str(2 ** 64)}), ("seed", {"seed": 7}), ("recording", {"recording": "not base64!"}),
            ("recording", {"recording": base64.b64encode(b"plain text").decode()}),
            ("recording", {"recording": bomb}), ("recording", {"recording": big}), ("recording", {"recording": ""}),
        ]
        for field, override in cases:
            # A session each: the rate limit counts refused submissions too.
            session = self.client.sign_up()["sessionToken"]
            status, answer = self.client.function("submitRun", recording.submission(self.version, **override), session)
            shown = {k: (v if not isinstance(v, str) or len(v) < 40 else f"<{len(v)} chars>") for k, v in override.items()}
            check(status == 400 and field in answer.get("error", ""),
                  f"submitRun with {shown} answered {status} {answer}, expected a refusal naming {field}")
        missing = recording.submission(self.version)
        del missing["score"]
        status, answer = self.client.function("submitRun", missing, self.client.sign_up()["sessionToken"])
        check(status == 400 and "score" in answer.get("error", ""), f"a submission without a score: {status} {answer}")
        check(self.counts() == before, f"refused submissions stored something: {before} -> {self.counts()}")
        log("out-of-range and wrong-type submissions refused: ok")

    def ranks_and_bests(self, a, b, best, lower, other):
        sa, sb = a["sessionToken"], b["sessionToken"]
        first = self.client.result("submitRun", best.submission(self.version), sa)
        check(first["status"] == "pending" and not first["duplicate"], f"submitRun answered {first}")
        # Not on the board before the verifier has replayed it.
        check(self.client.result("topScores", {}, sa)["entries"] == [], "an unverified run is on the board")
        check(self.client.result("myRank", {}, sa)["pending"] == 1, "the pending run is not counted as pending")
        self.client.result("submitRun", other.submission(self.version), sb)
        self.drain()
        # A lower score later, then the same recording claiming one point more.
        self.client.result("submitRun", lower.submission(self.version), sa)
        cheat = self.client.result("submitRun", other.submission(self.version, score=other.score + 1), sa)
        self.drain()
        status, reason = self.run_status(cheat["run"])
        check(status == "rejected" and "mismatch" in reason, f"a run claiming one point more is {status}: {reason}")
        check(self.run_status(first["run"])[0] == "verified", "the real run was not verified")

        top = self.client.result("topScores", {"period": "all"}, sa)["entries"]
        expected = sorted([best.score, other.score], reverse=True)
        check([e["score"] for e in top] == expected, f"the board reads {top}, expected the scores {expected}")
        check([e["me"] for e in top] == [best.score > other.score, best.score < other.score],
              f"the board marks the wrong row as the caller's: {top}")
        check([e["rank"] for e in top] == [1, 2], f"ranks are {[e['rank'] for e in top]}")
        for period in ("all", "week", "day"):
            mine = self.client.result("myRank", {"period": period}, sa)
            check(mine["best"] == best.score, f"A's best of {period} is {mine['best']}, expected {best.score}")
            check(mine["rank"] == 1 + (other.score > best.score), f"A's rank of {period} is {mine['rank']}")
            check(mine["pending"] == 0, "runs are still pending after the verifier ran")
        log("ranks and bests: ok")
        return first["run"]

    def verifier_verdicts(self, session, recording):
        text = recording.path.read_text()
        unknown = self.client.result("submitRun", recording.submission(
            self.version, recording=recording.packed(re.sub(r"(?m)^version .*$", "version 9.9.9", text))), session)
        # A stale claim of a worker that went away is taken again; a fresh one is left alone.
        stale = self.client.result("submitRun", recording.submission(
            self.version, recording=recording.packed(text + "# stale claim\n")), session)
        fresh = self.client.result("submitRun", recording.submission(
            self.version, recording=recording.packed(text + "# fresh claim\n")), session)
        self.sql(f'UPDATE "Run" SET "claimedAt" = now() - interval \'10 minutes\', "claimedBy" = \'gone\' '
                 f'WHERE "objectId" = \'{stale["run"]}\'')
        self.sql(f'UPDATE "Run" SET "claimedAt" = now(), "claimedBy" = \'busy\' WHERE "objectId" = \'{fresh["run"]}\'')
        # A version this worker has no game for waits for a worker that has one.
        elsewhere = self.client.result("submitRun", recording.submission(
            self.version, recording=recording.packed(text + "# another version\n")), session)
        self.sql(f'UPDATE "Run" SET "version" = \'0.0.1\' WHERE "objectId" = \'{elsewhere["run"]}\'')
        self.drain()
        check(self.run_status(elsewhere["run"])[0] == "pending", "a worker judged a run of a version it cannot replay")
        status, reason = self.run_status(unknown["run"])
        check(status == "unverifiable" and "9.9.9" in reason, f"a run of an unknown version is {status}: {reason}")
        check(self.run_status(stale["run"])[0] == "verified", "a stale claim was not taken again")
        check(self.run_status(fresh["run"])[0] == "pending", "a fresh claim of another worker was taken")
        self.sql(f'UPDATE "Run" SET "claimedAt" = NULL WHERE "objectId" = \'{fresh["run"]}\'')
        self.drain()
        log("verifier verdicts and claims: ok")

    def concurrent_submissions(self, recordings):
        player = self.client.sign_up()
        session = player["sessionToken"]
        sends = [r.submission(self.version) for r in recordings] + [recordings[0].submission(self.version)]
        with ThreadPoolExecutor(len(sends)) as pool:
            answers = list(pool.map(lambda s: self.client.function("submitRun", s, session), sends))
        check(all(status == 200 for status, _ in answers), f"concurrent submissions answered {answers}")
        runs = {a["result"]["run"] for _, a in answers}
        check(len(runs) == len(recordings), f"{len(sends)} sends of {len(recordings)} recordings made {len(runs)} runs")
        self.drain()
        rows = self.sql(f'SELECT "period", "score" FROM "BoardEntry" WHERE "player" = \'{player["objectId"]}\' '
                        f'ORDER BY "period"').splitlines()
        best = max(r.score for r in recordings)
        check(len(rows) == 3 and all(row.split("\t")[1] == str(best) for row in rows),
              f"concurrent runs left these entries: {rows}, expected one per period with {best}")
        log("concurrent submissions: ok")

    def around_me(self):
        # A board of 25 on a day of its own, written straight into the table as the worker would.
        self.set_clock("2027-03-10T12:00:00Z")
        players = [self.client.sign_up() for _ in range(25)]
        values = ",".join(
            f"('e{i:09d}', now(), now(), 'score', 'day:2027-03-10', '{p['objectId']}', 'P{i}', {1000 - i * 10}, now(), "
            f"'r{i:09d}', '{9999999999 - (1000 - i * 10):010d}.{0:014d}.r{i:09d}')" for i, p in enumerate(players))
        self.sql(f'INSERT INTO "BoardEntry" ("objectId", "createdAt", "updatedAt", "board", "period", "player", '
                 f'"name", "score", "achievedAt", "run", "rankKey") VALUES {values}')
        for index, expect_ranks in [(0, range(1, 22)), (12, range(3, 24)), (24, range(5, 26)), (5, range(1, 22))]:
            answer = self.client.result("aroundMe", {"period": "day"}, players[index]["sessionToken"])
            ranks = [e["rank"] for e in answer["entries"]]
            mine = [e for e in answer["entries"] if e["me"]]
            check(answer["rank"] == index + 1 and ranks == list(expect_ranks),
                  f"around rank {index + 1}: rank {answer['rank']}, rows {ranks}, expected {list(expect_ranks)}")
            check(len(mine) == 1 and mine[0]["rank"] == index + 1, f"around rank {index + 1}: own row {mine}")
            check([e["score"] for e in answer["entries"]] == [1000 - (r - 1) * 10 for r in ranks],
                  "around-me rows are out of order")
        # Paging through the top with the cursor meets every entry once, in order.
        seen, cursor = [], None
        while True:
            params = {"period": "day", "limit": 7} | ({"cursor": cursor} if cursor else {})
            page = self.client.result("topScores", params, players[0]["sessionToken"])
            seen += [e["rank"] for e in page["entries"]]
            cursor = page["cursor"]
            if not cursor:
                break
        check(seen == list(range(1, 26)), f"paging saw ranks {seen}")
        # A cursor edited to claim another rank still pages with the board's own ranks.
        page = self.client.result("topScores", {"period": "day", "limit": 7}, players[0]["sessionToken"])
        forged = "900" + page["cursor"][page["cursor"].index("|"):]
        page = self.client.result("topScores", {"period": "day", "limit": 7, "cursor": forged},
                                  players[0]["sessionToken"])
        check([e["rank"] for e in page["entries"]] == list(range(8, 15)),
              f"a forged cursor gave ranks {page['entries']}")
        for bad in ({"limit": 51}, {"limit": 0}, {"limit": "20"}, {"cursor": "1|x"}, {"cursor": 5}, {"period": "year"}):
            status, answer = self.client.function("topScores", bad, players[0]["sessionToken"])
            check(status == 400, f"topScores({bad}) answered {status} {answer}")
        log("around-me at first, middle and last; paging: ok")

    def check_rank_counts(self, what, where="true"):
        """Every rank the counts give equals the entry's place in a plain ordering of its board."""
        wrong = self.sql(f"""
            SELECT count(*) || ' ' || coalesce(min("period" || ' ' || "rankKey"), '-') FROM (
              SELECT "board", "period", "rankKey",
                     row_number() OVER (PARTITION BY "board", "period" ORDER BY "rankKey") AS truth
              FROM "BoardEntry" WHERE {where}) AS t
            WHERE aerolune_rank("board", "period", "rankKey") <> truth""")
        check(wrong.startswith("0 "), f"after {what}, ranks from the counts differ from a plain count: {wrong}")

    def rank_counts(self):
        """Ranks from the rank counts against a plain count, on a board written straight into the
        table: ties within one second and across the counts' 256-second windows, scores on the
        counts' digit boundaries, then improvements and deletions that move the counts."""
        period = "day:2027-07-01"
        window = 256 * 7_023_437  # a second on a window boundary, near 2026's end
        scores = [0, 1, 255, 256, 257, 65535, 65536, 16777216, MAX_SCORE, 1000, 1000, 1000]
        offsets_ms = [0, 1, 999, 1000, -1, -1000, 255_999, 256_000, -256_000, 3_600_000]
        rnd = random.Random(27)
        rows = []
        for i in range(400):
            score = scores[i % len(scores)] if i < 120 else rnd.choice([1000, 1001, 999, rnd.randrange(MAX_SCORE)])
            ms = window * 1000 + (offsets_ms[i % len(offsets_ms)] if i < 300 else rnd.randrange(10 ** 9))
            rows.append((f"c{i:09d}", score, ms))

        def key(score, ms, run):
            return f"{9999999999 - score:010d}.{ms:014d}.{run}"

        self.sql('INSERT INTO "BoardEntry" ("objectId", "createdAt", "updatedAt", "board", "period", "player", '
                 '"name", "score", "achievedAt", "run", "rankKey") VALUES ' + ",".join(
                     f"('{run}', now(), now(), 'score', '{period}', 'p{run}', 'P', {score}, now(), '{run}', "
                     f"'{key(score, ms, run)}')" for run, score, ms in rows))

        def compare(what):
            self.check_rank_counts(what, f"\"period\" = '{period}'")

        compare("writing the board")
        # Improvements in one statement: scores up, some within their own window, one to the top.
        moved = rows[::7]
        self.sql("UPDATE \"BoardEntry\" AS e SET \"score\" = m.score, \"rankKey\" = m.key FROM (VALUES " + ",".join(
            f"('{run}', {score + 1 + (n % 3) * 300}, '{key(score + 1 + (n % 3) * 300, ms - n, run)}')"
            for n, (run, score, ms) in enumerate(moved)) + ") AS m (id, score, key) WHERE e.\"objectId\" = m.id")
        compare("improving every seventh entry")
        self.sql(f"DELETE FROM \"BoardEntry\" WHERE \"period\" = '{period}' AND \"objectId\" LIKE '%3'")
        compare("deleting every tenth entry")
        # A name change rewrites rows without moving them: the counts must not change.
        before = self.sql('SELECT sum("entries") FROM "BoardRankCount" WHERE "period" = \'' + period + "'")
        self.sql(f"UPDATE \"BoardEntry\" SET \"name\" = 'Renamed' WHERE \"period\" = '{period}'")
        check(self.sql('SELECT sum("entries") FROM "BoardRankCount" WHERE "period" = \'' + period + "'") == before,
              "renaming entries changed the rank counts")
        compare("renaming")
        status, answer = self.client.function("myRank", {"period": "all"}, self.client.sign_up()["sessionToken"])
        check(status == 200 and answer["result"]["rank"] is None, f"a player without an entry has a rank: {answer}")
        log("ranks from the rank counts: ok")

    def renames(self):
        """A new name reaches every row of the player, however many days they have played."""
        player = self.client.sign_up()
        self.sql('INSERT INTO "BoardEntry" ("objectId", "createdAt", "updatedAt", "board", "period", "player", "name", '
                 '"score", "achievedAt", "run", "rankKey") '
                 f"SELECT 'n' || lpad(i::text, 9, '0'), now(), now(), 'score', 'day:old-' || i, "
                 f"'{player['objectId']}', "
                 "'Old', 5, now(), 'n' || i, lpad((9999999999 - 5)::text, 10, '0') || '.' || lpad('0', 14, '0') "
                 "|| '.n' || lpad(i::text, 9, '0') FROM generate_series(1, 10001) AS i")
        self.client.result("setName", {"name": "Renamed"}, player["sessionToken"])
        left = self.sql(f'SELECT count(*) FROM "BoardEntry" WHERE "player" = \'{player["objectId"]}\' '
                        'AND "name" <> \'Renamed\'')
        check(left == "0", f"{left} of the player's 10001 rows kept the old name")
        log("a new name on every row: ok")

    def period_keys(self, session, recording):
        cases = [("2026-12-31T12:00:00Z", "day:2026-12-31", "week:2026-W53"),
                 ("2027-01-01T00:30:00Z", "day:2027-01-01", "week:2026-W53"),
                 ("2027-01-03T23:59:59Z", "day:2027-01-03", "week:2026-W53"),
                 ("2027-01-04T00:00:00Z", "day:2027-01-04", "week:2027-W01")]
        for instant, day, week in cases:
            self.set_clock(instant)
            got = (self.client.result("topScores", {"period": "day"}, session)["key"],
                   self.client.result("topScores", {"period": "week"}, session)["key"])
            check(got == (day, week), f"at {instant} the keys are {got}, expected {(day, week)}")
        # A run achieved on the last day of 2026 counts there, not on the next day.
        self.set_clock("2026-12-31T23:59:59Z")
        self.client.result("submitRun", recording.submission(self.version), session)
        self.drain()
        self.set_clock("2027-01-01T00:00:01Z")
        check(self.client.result("myRank", {"period": "day"}, session)["best"] is None, "a run of 2026-12-31 counts on 2027-01-01")
        check(self.client.result("myRank", {"period": "week"}, session)["best"] == recording.score,
              "a run of 2026-12-31 is missing from its ISO week on 2027-01-01")
        self.set_clock("2027-01-04T00:00:01Z")
        check(self.client.result("myRank", {"period": "week"}, session)["best"] is None, "the ISO week did not turn on Monday")
        log("day and ISO-week keys across the year's end: ok")

    def ties(self, recording):
        # Equal scores: the earlier achievement first, then the lower run id; submission order counts for nothing.
        late, early, same = (self.client.sign_up() for _ in range(3))
        runs = {}
        for player, instant in ((late, "2027-05-01T10:00:05Z"), (early, "2027-05-01T10:00:01Z"),
                                (same, "2027-05-01T10:00:01Z")):
            self.set_clock(instant)
            runs[player["objectId"]] = self.client.result("submitRun", recording.submission(self.version),
                                                          player["sessionToken"])["run"]
        self.drain()
        first_two = sorted([early, same], key=lambda p: runs[p["objectId"]])
        expected = [p["displayName"] for p in first_two + [late]]
        top = self.client.result("topScores", {"period": "day"}, late["sessionToken"])["entries"]
        check([e["name"] for e in top] == expected and [e["rank"] for e in top] == [1, 2, 3],
              f"tied scores rank as {[(e['rank'], e['name']) for e in top]}, expected {expected}")
        log("ties: ok")

    def rate_limit(self, recording):
        one, other = self.client.sign_up()["sessionToken"], self.client.sign_up()["sessionToken"]
        refused = recording.submission(self.version, score=-1)  # counted, never stored
        statuses = [self.client.function("submitRun", refused, one)[0] for _ in range(SUBMIT_LIMIT + 1)]
        check(statuses[:SUBMIT_LIMIT] == [400] * SUBMIT_LIMIT and statuses[SUBMIT_LIMIT] == 429,
              f"{SUBMIT_LIMIT + 1} submissions of one session answered {statuses}")
        status, answer = self.client.function("submitRun", refused, other)
        check(status == 400, f"another session was limited too: {status} {answer}")
        # Spellings Parse Server's router takes for the same function but its limits do not see:
        # a limited session must not reach the function (a 400) through any of them.
        batch = {"requests": [{"method": "POST", "path": f"{MOUNT_PATH}/functions/submit%52un", "body": refused}]}
        for path, body in [("/functions/submitRun?again=1", refused), ("/functions/submit%52un", refused),
                           ("/functions/submitRun%3Fx", refused), ("/functions/submitRun/", refused),
                           ("/functions//submitRun", refused), ("/batch", batch)]:
            status, answer = self.client.call("POST", path, body, session=one)
            check(status in (404, 429), f"{path} slipped past the submission limit: {status} {answer}")
        # The read functions: generous, yet bounded per session like submissions.
        for name in ("topScores", "aroundMe", "myRank"):
            one, other = self.client.sign_up()["sessionToken"], self.client.sign_up()["sessionToken"]
            statuses = [self.client.function(name, {"period": "day"}, one)[0] for _ in range(READ_LIMIT + 1)]
            check(statuses == [200] * READ_LIMIT + [429], f"{READ_LIMIT + 1} calls of {name} answered {statuses}")
            status, answer = self.client.function(name, {"period": "day"}, other)
            check(status == 200, f"{name} of another session was limited too: {status} {answer}")
            # Each limit counts on its own: reading the board up to its limit leaves submissions open.
            status, answer = self.client.function("submitRun", refused, one)
            check(status == 400, f"after {READ_LIMIT} calls of {name} a submission answered {status} {answer}")
        log("rate limit per session through nginx, shared by both processes: ok")

    def nothing_secret_logged(self, sessions):
        secrets = [self.backend.master_key, self.backend.postgres.password] + sessions
        for name, text in self.backend.logs().items():
            for secret in secrets:
                check(secret not in text, f"{name} holds a secret")
        log("no secret in the logs: ok")


def scenario(args, folder):
    clock = folder / "clock.txt"
    clock.write_text("2026-12-30T10:00:00Z")
    options = Options(cache=args.cache, games={game_version(args.game): args.game},
                      limits=Limits(submits=SUBMIT_LIMIT, signups=1000, reads=READ_LIMIT), clock_file=clock, worker=False,
                      allow_development=True)  # the game under test may be a development build
    backend = Backend(folder / "backend", options)
    try:
        best = record_run(args.game, folder, 7, 3600)
        lower = record_run(args.game, folder, 7, 1200)
        other = record_run(args.game, folder, 8, 2400)
        check(lower.score < best.score and len({best.score, lower.score, other.score}) == 3,
              f"the recorded runs score {best.score}, {lower.score}, {other.score}: the cases need three apart")
        backend.start()
        client = Client(backend)
        s = Scenario(backend, client, args, folder, clock)
        a = s.sign_ups()
        b = client.sign_up()
        s.refused_submissions(best)
        run_id = s.ranks_and_bests(a, b, best, lower, other)
        entry_id = s.sql('SELECT "objectId" FROM "BoardEntry" LIMIT 1')
        s.refused_client_operations([None, a["sessionToken"]], run_id, entry_id)
        s.verifier_verdicts(b["sessionToken"], other)
        s.concurrent_submissions([best, lower, other])
        s.around_me()
        s.rank_counts()
        s.renames()
        s.period_keys(client.sign_up()["sessionToken"], other)
        s.ties(lower)
        s.rate_limit(best)
        # What the worker wrote all along, concurrent verdicts and renames among it.
        s.check_rank_counts("the whole scenario")
        s.nothing_secret_logged([a["sessionToken"], b["sessionToken"]])
    except AssertionError:
        for name, text in backend.logs().items():
            print(f"--- {name}\n" + "\n".join(text.splitlines()[-30:]), flush=True)
        raise
    finally:
        backend.stop()


def signup_limit(args, folder):
    """A stack of its own with a tight sign-up limit: a sign-up has no session yet, so the
    count is per address, which nginx forwards (loopback here)."""
    backend = Backend(folder / "signups", Options(cache=args.cache, limits=Limits(signups=3), worker=False))
    try:
        backend.start()
        client = Client(backend)
        statuses = [client.call("POST", "/users", {"authData": {"anonymous": {"id": str(uuid.uuid4())}}})[0]
                    for _ in range(4)]
        check(statuses == [201, 201, 201, 429], f"four sign-ups under a limit of three answered {statuses}")
        log("sign-up limit through nginx: ok")
    finally:
        backend.stop()


def arguments(parser):
    parser.add_argument("--game", required=True, type=Path, help="the aerolune executable")


def main():
    return run_scenarios(__doc__.splitlines()[0], "aerolune-leaderboard-", log, arguments, scenario, signup_limit)


if __name__ == "__main__":
    sys.exit(main())
