#!/usr/bin/env python3
"""The game against a real configuration server.

Starts PostgreSQL (with PostGIS) on a temporary data directory, Parse Server 8 on
it with the mount path "/aerolune", and nginx in front of it with TLS from a CA made
here; sets the configuration parameters with the master key; then runs the game
headless against it and checks what it applied and stored. A second start with a
wrong application id (Parse Server answers 403) must keep the stored answer.

Everything listens on loopback ports chosen at start and is stopped at the end, also
when a check fails. Exits 77 (skipped) with a message when a program or package
cannot be had here: the Debian packages come from `scripts/setup --integration`,
Parse Server from npm into a cache folder.
"""

import argparse
import contextlib
import json
import secrets
import shutil
import signal
import sqlite3
import ssl
import string
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "server"))
from stack import (MOUNT_PATH, Processes, Skip, default_cache, free_port, make_certificates,  # noqa: E402
                   parse_server, postgres_bin, program, request, start_nginx, start_parse_server,
                   start_postgres, tail, wait_for)

SKIP = 77

# Values unlike the built-in ones, so a run that fell back cannot pass for one that
# fetched. rate_us_enabled is also flagged in masterKeyOnly (as false): the answer
# then carries a masterKeyOnly object that must not overwrite the parameter.
PARAMS = {
    "interstitial_enabled": False,
    "interstitial_intitial_delay": 45,
    "interstitial_interval_delay": 30,
    "rate_us_enabled": True,
    "rate_us_show_limit": 7,
    "rate_us_session_delay": 12.5,
    "rate_us_initial_delay": 3600,
    "rate_us_interval_delay": 7200,
    "welcome_note": "no such key in the game",
    "server_only": "for the master key alone",
}
MASTER_KEY_ONLY = {"rate_us_enabled": False, "server_only": True}
GAME_KEYS = [k for k in PARAMS if k not in ("welcome_note", "server_only")]


def log(message):
    print(f"[parse-server test] {message}", flush=True)


# --- the game --------------------------------------------------------------------------

def run_game(game, data_dir, server, app_id, ca, folder, name):
    summary = folder / f"{name}-summary.json"
    argv = [game, "--headless", "--frames", "10", "--seed", "1", "--data-dir", data_dir,
            "--setting", f"config.server={server}", "--setting", f"config.appId={app_id}",
            "--setting", f"tls.caFile={ca}", "--summary", summary]
    started = time.monotonic()
    result = subprocess.run(argv, capture_output=True, text=True, timeout=120)
    took = time.monotonic() - started
    output = result.stdout + result.stderr
    if result.returncode != 0:
        raise AssertionError(f"the game ({name}) exited with {result.returncode}:\n{output}")
    log(f"the game ({name}) ran in {took:.2f} s")
    return json.loads(summary.read_text()), output


def stored_config(data_dir):
    with contextlib.closing(sqlite3.connect(f"file:{data_dir / 'prefs.sqlite3'}?mode=ro", uri=True)) as db:
        row = db.execute("SELECT text_value FROM prefs WHERE key = 'ParseConfig'").fetchone()
    return row[0] if row else None


def compact_text(params):
    """The configuration text: the members of params, compact, in the answer's order."""
    return ",".join(json.dumps(k, ensure_ascii=False) + ":" + json.dumps(v, ensure_ascii=False, separators=(",", ":"))
                    for k, v in params.items())


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_applied(summary, name):
    applied = summary.get("config")
    check(applied is not None, f"the game ({name}) wrote no config to its summary: {summary}")
    for key in GAME_KEYS:
        check(applied[key] == PARAMS[key],
              f"the game ({name}) applied {key} = {applied[key]!r}, the server holds {PARAMS[key]!r}")


def scenario(args, folder, processes):
    bin_dir = postgres_bin()
    program("nginx", "nginx-light")
    program("openssl", "openssl")
    program("node", "nodejs")
    install = parse_server(args.cache)

    app_id = "".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(40))
    master_key = secrets.token_hex(24)
    ca, cert, key = make_certificates(folder)
    database = start_postgres(bin_dir, folder, free_port(), processes).url
    parse_port = free_port()
    base = start_parse_server(install, parse_port, {
        "appId": app_id,
        "masterKey": master_key,
        "masterKeyIps": ["127.0.0.1", "::1"],
        "databaseURI": database,
    }, folder, processes, name="parse-server")

    request(f"{base}/config", {"X-Parse-Application-Id": app_id, "X-Parse-Master-Key": master_key},
            {"params": PARAMS, "masterKeyOnly": MASTER_KEY_ONLY}, method="PUT")

    server = start_nginx([parse_port], free_port(), cert, key, folder, processes)
    trust = ssl.create_default_context(cafile=str(ca))
    answer_text = None

    def nginx_answers():
        nonlocal answer_text
        answer_text = request(f"{server}{MOUNT_PATH}/config", {"X-Parse-Application-Id": app_id}, context=trust)
        return True

    wait_for("nginx", nginx_answers, processes)
    answer = json.loads(answer_text, object_pairs_hook=dict)
    log(f"the server answers {answer_text}")
    check("masterKeyOnly" in answer, "the answer has no masterKeyOnly object; the fault case is not exercised")
    check("server_only" not in answer["params"], "a master-key-only parameter reached a client")
    expected_text = compact_text(answer["params"])

    # First start: fetched over TLS, applied, stored.
    data_dir = folder / "game"
    summary, output = run_game(args.game, data_dir, server, app_id, ca, folder, "fetch")
    check_applied(summary, "fetch")
    check(f"ParseHelper: configuration from {server} applied" in output,
          f"no line says the configuration was applied:\n{output}")
    stored = stored_config(data_dir)
    check(stored == expected_text, f"ParseConfig holds {stored!r}, expected {expected_text!r}")
    log_file = (data_dir / "aerolune.log").read_text(errors="replace")
    check(app_id not in output and app_id not in log_file, "the application id was logged")

    # Second start with an id the server refuses: the stored answer applies and stays.
    wrong_id = app_id[::-1]
    summary, output = run_game(args.game, data_dir, server, wrong_id, ca, folder, "refused")
    check("status 403" in output, f"the refused fetch is not reported as status 403:\n{output}")
    check_applied(summary, "refused")
    check(stored_config(data_dir) == expected_text, "a refused fetch changed ParseConfig")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, type=Path, help="the aerolune executable")
    parser.add_argument("--cache", type=Path, default=default_cache(), help="where Parse Server is installed")
    args = parser.parse_args()

    processes = Processes()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = Path(tempfile.mkdtemp(prefix="aerolune-parse-"))
    try:
        scenario(args, folder, processes)
    except Skip as reason:
        print(f"SKIPPED: {reason}", flush=True)
        return SKIP
    except AssertionError as failure:
        print(f"FAILED: {failure}", flush=True)
        for name in ("parse-server.log", "nginx-error.log", "postgres.log"):
            if (folder / name).exists():
                print(f"--- {name}\n{tail(folder / name)}", flush=True)
        return 1
    finally:
        processes.stop_all()
        shutil.rmtree(folder, ignore_errors=True)
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
