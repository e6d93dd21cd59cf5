#!/usr/bin/env python3
"""Leaderboard latency on a board of a million entries, and the verifier's cost per minute of play.

Relies on server/backend.py for the stack (two Parse Server processes behind nginx) and on the
game's own recordings. Prints p50/p99 of top-20, around-me and submit through nginx at 1 and
50 concurrent clients, then the verifier's CPU seconds per minute of play.
Usage: bench/leaderboard.py --game build/dev/app/aerolune [--entries N] [--requests N]
"""

import argparse
import base64
import gzip
import http.client
import json
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import uuid
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "server"))
from backend import Backend, Limits, Options, game_version  # noqa: E402
from stack import MOUNT_PATH, default_cache  # noqa: E402


class Connection:
    """One client: a kept-alive TLS connection, as the game holds one."""

    def __init__(self, backend):
        host, port = backend.url.removeprefix("https://").split(":")
        self.conn = http.client.HTTPSConnection(host, int(port), context=backend.trust(), timeout=60)
        self.app_id = backend.app_id
        self.session = None

    def post(self, path, body):
        headers = {"X-Parse-Application-Id": self.app_id, "Content-Type": "application/json"}
        if self.session:
            headers["X-Parse-Session-Token"] = self.session
        self.conn.request("POST", f"{MOUNT_PATH}{path}", json.dumps(body), headers)
        answer = self.conn.getresponse()
        data = answer.read()
        if answer.status >= 300:
            raise RuntimeError(f"{path} answered {answer.status}: {data[:200]}")
        return json.loads(data)


def fill_board(backend, entries, players):
    """A million entries written as the worker would, the bench's players spread among them."""
    started = time.monotonic()
    backend.postgres.psql(f"""
        INSERT INTO "BoardEntry" ("objectId", "createdAt", "updatedAt", "board", "period", "player", "name",
                                  "score", "achievedAt", "run", "rankKey")
        SELECT 'b' || lpad(i::text, 9, '0'), now(), now(), 'score', 'all', 'p' || i, 'Pilot-' || (i % 10000),
               s, now(), 'r' || lpad(i::text, 9, '0'),
               lpad((9999999999 - s)::text, 10, '0') || '.' || lpad((1798000000000 + i)::text, 14, '0') || '.r'
               || lpad(i::text, 9, '0')
        FROM (SELECT i, floor(random() * 100000)::int AS s FROM generate_series(1, {entries}) AS i) AS g""")
    # What autovacuum reaches on a live board: the visibility map lets rank counts stay in the index.
    backend.postgres.psql('VACUUM ANALYZE "BoardEntry"')
    # Each bench player takes the place of one generated entry, spread over the ranks.
    step = entries // (len(players) + 1)
    for n, player in enumerate(players, start=1):
        backend.postgres.psql(f"""UPDATE "BoardEntry" SET "player" = '{player}' WHERE "objectId" = 'b{n * step:09d}'""")
    return time.monotonic() - started


def percentiles(samples):
    ordered = sorted(samples)
    return ordered[len(ordered) // 2] * 1000, ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))] * 1000


def measure(clients, requests, call):
    """p50 and p99 in ms of call(client, i) with all clients busy at once."""
    def work(client):
        took = []
        for i in range(requests):
            started = time.perf_counter()
            call(client, i)
            took.append(time.perf_counter() - started)
        return took

    with ThreadPoolExecutor(len(clients)) as pool:
        samples = [t for ts in pool.map(work, clients) for t in ts]
    return percentiles(samples)


def verifier_cost(game, folder, frames=3600):
    work = folder / "verifier"
    work.mkdir()
    recording = work / "recording.txt"
    subprocess.run([game, "--headless", "--autopilot", "--frames", str(frames), "--seed", "11", "--data-dir",
                    work / "data", "--record", recording, "--summary", work / "summary.json"],
                   check=True, capture_output=True)
    score = json.loads((work / "summary.json").read_text())["score"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([ROOT / "scripts" / "verify-run", recording, "--score", str(score), "--allow-development"], check=True,
                   capture_output=True, env={"AEROLUNE_EXE": str(game), "PATH": "/usr/bin:/bin"})
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu / (frames / 60 / 60), recording.read_text()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, type=Path)
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--requests", type=int, default=200, help="requests per client at one client")
    parser.add_argument("--cache", type=Path, default=default_cache())
    args = parser.parse_args()
    game = str(args.game.resolve())

    folder = Path(tempfile.mkdtemp(prefix="aerolune-bench-"))
    folder.chmod(0o755)
    backend = Backend(folder / "backend", Options(cache=args.cache, games={game_version(game): game},
                                                  limits=Limits(submits=10 ** 6, signups=10 ** 6, reads=10 ** 6),
                                                  worker=False))
    try:
        per_minute, recording = verifier_cost(game, folder)
        backend.start()
        clients = [Connection(backend) for _ in range(50)]
        for c in clients:
            user = c.post("/users", {"authData": {"anonymous": {"id": str(uuid.uuid4())}}})
            c.session = user["sessionToken"]
            c.player = user["objectId"]
        filled = fill_board(backend, args.entries, [c.player for c in clients])
        print(f"board of {args.entries} entries written in {filled:.1f} s")
        version = game_version(game)

        def submit(c, i):
            packed = base64.b64encode(gzip.compress(f"{recording}# {c.player} {i}\n".encode())).decode()
            c.post("/functions/submitRun", {"score": 100, "version": version, "seed": "11", "frames": 3601,
                                            "recording": packed})

        calls = {
            "top-20": lambda c, i: c.post("/functions/topScores", {"period": "all", "limit": 20}),
            "around-me": lambda c, i: c.post("/functions/aroundMe", {"period": "all"}),
            "submit": submit,
        }
        print(f"{'call':<10} {'clients':>7} {'p50 ms':>8} {'p99 ms':>8}")
        for name, call in calls.items():
            for count, requests in ((1, args.requests), (50, max(4, args.requests // 10))):
                p50, p99 = measure(clients[:count], requests, call)
                print(f"{name:<10} {count:>7} {p50:>8.1f} {p99:>8.1f}", flush=True)
        print(f"verifier: {per_minute:.2f} CPU seconds per minute of play")
    except Exception:
        for name, text in backend.logs().items():
            print(f"--- {name}\n" + "\n".join(text.splitlines()[-15:]))
        raise
    finally:
        backend.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
