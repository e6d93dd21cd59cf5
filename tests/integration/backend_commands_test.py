#!/usr/bin/env python3
"""The backend commands the README gives, as a player or developer runs them.

server/start brings the whole backend up in the background and says how to point the game at it;
the game then fetches its configuration through it; a second start is refused while it runs;
server/stop ends it and leaves nothing running. A browser page of the origin given with
--allow-origin reaches the sign-up and the functions through nginx, another origin does not.
The leaderboard benchmark's script must at least parse and answer --help. Skips (77), saying why,
where the backend's packages are missing.
"""
import argparse
import json
import os
import ssl
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SKIP = 77
PAGE = "http://127.0.0.1:8614"  # what scripts/play --web serves the page from


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=600, **kwargs)


def ask(info, method, path, headers, body=None):
    """Status, headers and decoded body of one request through nginx, errors included."""
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(f"{info['server']}{info['mountPath']}{path}", data=data, method=method,
                                 headers=headers)
    trust = ssl.create_default_context(cafile=info["caFile"])
    try:
        with urllib.request.urlopen(req, timeout=30, context=trust) as answer:
            status, headers, text = answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as e:
        status, headers, text = e.code, e.headers, e.read()
    try:
        return status, headers, json.loads(text)
    except ValueError:  # a preflight answers plain text
        return status, headers, text.decode(errors="replace")


def check_cors(info):
    """What a browser checks before and after the page's calls: the preflight must allow the
    page's origin, method and headers, and the answers must name the page's origin."""
    wanted = ["x-parse-application-id", "x-parse-session-token", "content-type"]
    for path in ("/users", "/functions/myRank", "/functions/topScores", "/functions/submitRun"):
        for origin, allowed in ((PAGE, True), ("http://127.0.0.1:9999", False)):
            status, headers, _ = ask(info, "OPTIONS", path, {
                "Origin": origin, "Access-Control-Request-Method": "POST",
                "Access-Control-Request-Headers": ", ".join(wanted)})
            granted = headers.get("Access-Control-Allow-Origin")
            if allowed:
                offered = (headers.get("Access-Control-Allow-Headers") or "").lower()
                assert status in (200, 204) and granted == PAGE, f"preflight of {path}: {status} {dict(headers)}"
                assert "post" in (headers.get("Access-Control-Allow-Methods") or "").lower(), dict(headers)
                assert all(h in offered for h in wanted), f"preflight of {path} allows only {offered}"
            else:
                assert granted not in (origin, "*"), f"preflight of {path} allows the origin {origin}"
    base = {"X-Parse-Application-Id": info["appId"], "Content-Type": "application/json", "Origin": PAGE}
    status, headers, user = ask(info, "POST", "/users", base, {"authData": {"anonymous": {"id": str(uuid.uuid4())}}})
    assert status == 201 and headers.get("Access-Control-Allow-Origin") == PAGE, (status, dict(headers), user)
    status, headers, rank = ask(info, "POST", "/functions/myRank",
                                {**base, "X-Parse-Session-Token": user["sessionToken"]}, {"period": "week"})
    assert status == 200 and headers.get("Access-Control-Allow-Origin") == PAGE, (status, dict(headers), rank)
    assert rank["result"]["rank"] is None, rank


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
        start = [str(ROOT / "server" / "start"), "--state", str(state), "--game", args.game, "--allow-origin", PAGE]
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

            check_cors(info)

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
    print("backend commands: start, the page's origin allowed and no other, refused second start, game against it, "
          "stop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
