#!/usr/bin/env python3
"""The game on the leaderboard against the real backend.

Starts the stack of server/backend.py (PostgreSQL, redis, two Parse Server processes behind
nginx with TLS, the verifier worker) and runs the game's side in test_app's
LeaderboardStackTest: runs flown through the engine, one flown while the server cannot be
reached and sent by the next start. Then, from the server's side: one run stored per run
flown, all of one anonymous player, each verified by the worker replaying it, the best on
the board; and a replay of a stored recording (--input) sends nothing. Exits 77 (skipped)
naming what is missing.
"""

import base64
import gzip
import json
import re
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "server"))
from backend import Backend, Options, game_version  # noqa: E402
from stack import log as stack_log  # noqa: E402
from harness import run_scenarios  # noqa: E402



def log(message):
    stack_log(message, "leaderboard client test")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def scenario(args, folder):
    backend = Backend(folder / "backend", Options(cache=args.cache, games={game_version(args.game): args.game}))
    backend.start()
    try:
        sql = lambda text: backend.postgres.psql(text, csv=True).strip()  # noqa: E731
        out = folder / "flown.json"
        env = {"AEROLUNE_TEST_BOARD_SERVER": backend.url, "AEROLUNE_TEST_BOARD_APP_ID": backend.app_id,
               "AEROLUNE_TEST_BOARD_CA": str(backend.ca), "AEROLUNE_TEST_BOARD_OUT": str(out)}
        flown = subprocess.run([str(args.tests), "--gtest_filter=LeaderboardStackTest.*"], capture_output=True,
                               text=True, timeout=600, env={**__import__("os").environ, **env})
        said = flown.stdout + flown.stderr
        check(flown.returncode == 0 and "[  PASSED  ] 1 test" in said, f"the game's side failed:\n{said[-6000:]}")
        check(backend.app_id not in said and "r:" not in "".join(
            line for line in said.splitlines() if "LeaderboardService" in line), "the log names a secret")
        result = json.loads(out.read_text())
        scores = result["scores"] + [result["waited"]]
        log(f"the game flew runs scoring {scores} as {result['name']}")

        runs = [re.split(r"[,\t]", line) for line in
                sql('SELECT score, player, status FROM "Run" ORDER BY "createdAt"').splitlines()]
        check(len(runs) == 3, f"three runs flown, {len(runs)} stored: {runs}")
        check(sorted(int(r[0]) for r in runs) == sorted(scores), f"stored {runs}, flown {scores}")
        check(len({r[1] for r in runs}) == 1, f"the runs belong to more than one player: {runs}")
        players = sql('SELECT count(*) FROM "_User"')
        check(players == "1", f"{players} players signed up; the game signs in once")

        deadline = time.monotonic() + 300
        while time.monotonic() < deadline:
            statuses = sql('SELECT status, reason FROM "Run"').splitlines()
            if all(s.startswith("verified") for s in statuses):
                break
            if any(re.split(r"[,\t]", s)[0] in ("rejected", "unverifiable") for s in statuses):
                break
            time.sleep(1)
        statuses = sql('SELECT status, reason FROM "Run"').splitlines()
        check(all(s.startswith("verified") for s in statuses), f"the worker's verdicts: {statuses}")
        best = sql('SELECT score FROM "BoardEntry" WHERE period = \'all\'')
        check(best == str(max(scores)), f"the all-time board holds {best!r}, the best flown is {max(scores)}")
        log("each run verified; the best is on the board")

        # A replay of what the game sent: its header names the backend, and it asks nothing.
        packed = sql('SELECT recording FROM "Run" ORDER BY "createdAt" LIMIT 1')
        recording = folder / "sent.txt"
        recording.write_bytes(gzip.decompress(base64.b64decode(packed)))
        before = sql('SELECT (SELECT count(*) FROM "Run") || \' \' || (SELECT count(*) FROM "_User")')
        replayed = subprocess.run([str(args.game), "--headless", "--input", str(recording), "--data-dir",
                                   str(folder / "replay-data"), "--summary", str(folder / "replay.json")],
                                  capture_output=True, text=True, timeout=300)
        check(replayed.returncode == 0, f"the replay failed:\n{replayed.stdout}{replayed.stderr}")
        time.sleep(2)
        after = sql('SELECT (SELECT count(*) FROM "Run") || \' \' || (SELECT count(*) FROM "_User")')
        check(before == after, f"a replay reached the server: runs and players {before} -> {after}")
        summary = json.loads((folder / "replay.json").read_text())
        check(summary["leaderboard"]["submitted"] == 0, f"the replay's summary: {summary['leaderboard']}")
        log("a replay sends nothing")
    except AssertionError:
        for name, text in backend.logs().items():
            print(f"--- {name}\n" + "\n".join(text.splitlines()[-30:]), flush=True)
        raise
    finally:
        backend.stop()


def arguments(parser):
    parser.add_argument("--game", required=True, type=Path, help="the aerolune executable")
    parser.add_argument("--tests", required=True, type=Path, help="the test_app executable")


def main():
    return run_scenarios(__doc__.splitlines()[0], "aerolune-board-client-", log, arguments, scenario)


if __name__ == "__main__":
    sys.exit(main())
