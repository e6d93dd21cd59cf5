#!/usr/bin/env python3
"""The backend commands the README gives, as a player or developer runs them.

server/start brings the whole backend up in the background and says how to point the game at it;
the game then fetches its configuration through it; a second start is refused while it runs;
server/stop ends it and leaves nothing running. The leaderboard benchmark's script must at least
parse and answer --help. Skips (77), saying why, where the backend's packages are missing.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SKIP = 77


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=600, **kwargs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args()

    bench = ROOT / "bench" / "leaderboard.py"
    compile(bench.read_text(encoding="utf-8"), str(bench), "exec")  # parses, writes nothing
    helped = run([sys.executable, str(ROOT / "bench" / "leaderboard.py"), "--help"])
    assert helped.returncode == 0, helped.stderr

    with tempfile.TemporaryDirectory(prefix="aerolune-backend-commands-") as tmp:
        # PostgreSQL runs as its own user and must reach its files in the state folder.
        os.chmod(tmp, 0o755)
        state = Path(tmp) / "state"
        start = [str(ROOT / "server" / "start"), "--state", str(state), "--game", args.game]
        started = run(start)
        if started.returncode != 0:
            log = (state / "supervisor.log").read_text(errors="replace") if (state / "supervisor.log").exists() else ""
            if "cannot start:" in log:
                print(f"SKIPPED: {log.strip().splitlines()[-1]}")
                return SKIP
            print(started.stdout, started.stderr, log, sep="\n")
            return 1
        try:
            assert "point the game at it" in started.stdout, started.stdout
            info = json.loads((state / "backend.json").read_text())
            for key in ("server", "appId", "caFile"):
                assert info.get(key), f"backend.json lacks {key}: {info}"
            assert "masterKey" not in json.dumps(info), "backend.json must hold no secrets"

            again = run(start)
            assert again.returncode == 1 and "already runs" in again.stderr, again

            # The game as the printed line points it: its configuration comes from the backend.
            data = Path(tmp) / "data"
            played = run([args.game, "--headless", "--frames", "120", "--data-dir", str(data),
                          "--setting", f"config.server={info['server']}",
                          "--setting", f"config.appId={info['appId']}",
                          "--setting", f"tls.caFile={info['caFile']}"],
                         env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
            assert played.returncode == 0, played.stdout + played.stderr
            log = (data / "aerolune.log").read_text(errors="replace")
            assert f"ParseHelper: configuration from {info['server']} applied" in log, log
        finally:
            stopped = run([str(ROOT / "server" / "stop"), "--state", str(state)])
        assert stopped.returncode == 0, stopped.stdout + stopped.stderr
        assert not (state / "supervisor.pid").exists(), "server/stop left the supervisor's pid"
        assert not (state / "backend.json").exists(), "server/stop left backend.json"
    print("backend commands: start, refused second start, game against it, stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
