#!/usr/bin/env python3
"""A run flown in the browser build verifies natively.

Starts the backend of server/backend.py with the page's origin allowed and the native dev build
as the verifier's game, has tests/web/board_run.mjs fly a run by touch in chromium against it
and send it (a tap on a crash's screens may have restarted an earlier one: each run sent counts),
then waits for the worker's verdicts, which must all be "verified", with the best on the
all-time board; the browser then opens the leaderboard screen and
keeps a screenshot. Exits 77 (skipped) naming what is missing.
"""

import base64
import gzip
import os
import re
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "server"))
from backend import Backend, Options, game_version  # noqa: E402
from stack import Skip, free_port, log as stack_log  # noqa: E402
from harness import SKIP, run_scenarios  # noqa: E402



def log(message):
    stack_log(message, "leaderboard web test")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class Driver:
    """The browser side, read a line at a time; what it said is kept for a failure's report."""

    def __init__(self, argv, env):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, start_new_session=True, env=env)
        self.said = []
        self.sent = None
        self.event = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            print(line, end="", flush=True)
            self.said.append(line)
            m = re.search(r"\[board web\] sent (\d+)$", line.strip())
            if m:
                self.sent = int(m.group(1))  # runs the game says it sent
                self.event.set()
        self.event.set()

    def wait_sent(self, seconds):
        self.event.wait(seconds)
        if self.sent is None:
            code = self.proc.poll()
            if code == SKIP:
                raise Skip("".join(self.said).strip().splitlines()[-1])
            raise AssertionError(f"the browser sent no run (driver exit {code})")
        return self.sent

    def finish(self, line, seconds):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.close()
        return self.proc.wait(seconds)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(30)


def scenario(args, folder):
    for name, package in (("node", "nodejs"), ("certutil", "libnss3-tools")):
        if not shutil.which(name):
            raise Skip(f"{name} is missing (Debian package {package})")
    if not Path(args.chromium).exists():
        raise Skip(f"no chromium at {args.chromium} (Debian package chromium)")
    for needed in (args.web_dir / "aerolune.wasm", args.web_dir / "packed-content"):
        if not needed.exists():
            raise Skip(f"{needed} is missing: build the web preset")

    page_port = free_port()
    origin = f"http://127.0.0.1:{page_port}"
    # The worker replays with the native build (browser runs carry the same version) on the
    # browser's staged content, which browser runs are recorded with.
    version = game_version(args.game)
    backend = Backend(folder / "backend", Options(cache=args.cache, games={version: args.game},
                                                  contents={version: [args.web_dir / "packed-content"]},
                                                  allow_origin=origin))
    backend.start()
    driver = None
    try:
        sql = lambda text: backend.postgres.psql(text, csv=True).strip()  # noqa: E731
        driver = Driver(["node", str(ROOT / "tests" / "web" / "board_run.mjs"), "--web-dir", str(args.web_dir),
                         "--port", str(page_port), "--server", backend.url, "--app-id", backend.app_id,
                         "--ca", str(backend.ca), "--screenshots", str(args.screenshots)],
                        env=dict(os.environ, AEROLUNE_CHROMIUM=str(args.chromium)))
        sent = driver.wait_sent(900)
        # Kept beside the screenshot: a verdict other than verified is looked into with it.
        packed = sql('SELECT recording FROM "Run" ORDER BY "createdAt" DESC LIMIT 1')
        if packed:
            args.screenshots.mkdir(parents=True, exist_ok=True)
            (args.screenshots / "browser-run.txt").write_bytes(gzip.decompress(base64.b64decode(packed)))
        query = 'SELECT score, status, reason, frames FROM "Run" ORDER BY "createdAt"'
        runs = [re.split(r"[,\t]", line) for line in sql(query).splitlines()]
        check(len(runs) == sent, f"the browser sent {sent} runs; stored: {runs}")

        deadline = time.monotonic() + 300
        while time.monotonic() < deadline and any(r[1] == "pending" for r in runs):
            backend.watch()
            time.sleep(1)
            runs = [re.split(r"[,\t]", line) for line in sql(query).splitlines()]
        check(all(r[1] == "verified" for r in runs), f"the native replay of the browser's runs: {runs}")
        best = sql('SELECT score FROM "BoardEntry" WHERE period = \'all\'')
        top = max(int(r[0]) for r in runs)
        check(best == str(top), f"the all-time board holds {best!r}, the best run scored {top}")
        log(f"the browser's runs {[int(r[0]) for r in runs]} verified natively; {top} is on the board")

        code = driver.finish("show", 600)
        check(code == 0, f"the browser failed on the leaderboard screen (exit {code})")
    except AssertionError:
        for name, text in backend.logs().items():
            print(f"--- {name}\n" + "\n".join(text.splitlines()[-30:]), flush=True)
        raise
    finally:
        if driver:
            driver.kill()
        backend.stop()


def arguments(parser):
    parser.add_argument("--game", required=True, type=Path, help="the native aerolune executable")
    parser.add_argument("--web-dir", required=True, type=Path, help="the browser build (build/web)")
    parser.add_argument("--screenshots", required=True, type=Path, help="where the screenshot is kept")
    parser.add_argument("--chromium", default="/usr/bin/chromium")


def main():
    return run_scenarios(__doc__.splitlines()[0], "aerolune-board-web-", log, arguments, scenario)


if __name__ == "__main__":
    sys.exit(main())
