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
import ctypes
import json
import os
import pwd
import secrets
import shutil
import signal
import socket
import sqlite3
import ssl
import string
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
from pathlib import Path

SKIP = 77
PARSE_SERVER_MAJOR = "8"
MOUNT_PATH = "/aerolune"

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


class Skip(Exception):
    """A program or package this test needs cannot be had here."""


def log(message):
    print(f"[parse-server test] {message}", flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def die_with_parent():
    # A test runner that kills this script on a time-out must not leave servers behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Processes:
    """The servers this test started, stopped in reverse order."""

    def __init__(self):
        self.running = []

    def start(self, name, argv, log_path, **kwargs):
        out = open(log_path, "wb")
        proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kwargs)
        self.running.append((name, proc, out, log_path))
        return proc

    def check_alive(self):
        for name, proc, _, log_path in self.running:
            if proc.poll() is not None:
                raise AssertionError(f"{name} exited with {proc.returncode}:\n{tail(log_path)}")

    def stop_all(self):
        for name, proc, out, _ in reversed(self.running):
            if proc.poll() is None:
                # SIGINT is PostgreSQL's fast shutdown; nginx and node end on it too.
                proc.send_signal(signal.SIGINT)
                try:
                    proc.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    log(f"{name} did not stop, killing it")
                    proc.kill()
                    proc.wait()
            out.close()
        self.running.clear()


def tail(path, lines=40):
    try:
        return "\n".join(Path(path).read_text(errors="replace").splitlines()[-lines:])
    except OSError:
        return "(no log)"


def wait_for(what, probe, processes, timeout=60):
    deadline = time.monotonic() + timeout
    while True:
        processes.check_alive()
        try:
            if probe():
                return
        except (OSError, urllib.error.URLError, subprocess.SubprocessError):
            pass
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not come up within {timeout} s")
        time.sleep(0.25)


def run(argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, argv))} failed:\n{result.stdout}{result.stderr}")
    return result


# --- what the test needs ---------------------------------------------------------------

def postgres_bin():
    candidates = sorted(Path("/usr/lib/postgresql").glob("*/bin/postgres"),
                        key=lambda p: int(p.parent.parent.name) if p.parent.parent.name.isdigit() else 0)
    if not candidates:
        raise Skip("PostgreSQL is not installed (Debian package postgresql; "
                   "run scripts/setup --integration as root)")
    bin_dir = candidates[-1].parent
    version = bin_dir.parent.name
    if not Path(f"/usr/share/postgresql/{version}/extension/postgis.control").exists():
        raise Skip(f"PostGIS is not installed (Debian package postgresql-{version}-postgis-3; "
                   "run scripts/setup --integration as root)")
    return bin_dir


def program(name, package):
    path = shutil.which(name) or (f"/usr/sbin/{name}" if Path(f"/usr/sbin/{name}").exists() else None)
    if not path:
        raise Skip(f"{name} is not installed (Debian package {package}; "
                   "run scripts/setup --integration as root)")
    return path


def parse_server(cache):
    """Parse Server 8 from npm, installed once into the cache folder."""
    folder = cache / f"parse-server-{PARSE_SERVER_MAJOR}"
    manifest = folder / "node_modules" / "parse-server" / "package.json"
    if manifest.exists() and json.loads(manifest.read_text())["version"].startswith(PARSE_SERVER_MAJOR + "."):
        return folder
    npm = program("npm", "npm")
    folder.mkdir(parents=True, exist_ok=True)
    log(f"installing parse-server@{PARSE_SERVER_MAJOR} into {folder}")
    result = subprocess.run([npm, "install", "--prefix", str(folder), "--no-audit", "--no-fund",
                             "--loglevel=error", f"parse-server@{PARSE_SERVER_MAJOR}"],
                            capture_output=True, text=True)
    if result.returncode != 0 or not manifest.exists():
        raise Skip(f"parse-server@{PARSE_SERVER_MAJOR} could not be installed from npm:\n"
                   f"{result.stdout}{result.stderr}")
    return folder


# --- the servers -----------------------------------------------------------------------

def make_certificates(folder):
    """A CA made for this run and a certificate for localhost signed by it."""
    openssl = program("openssl", "openssl")
    ca_key, ca, key, csr, cert = (folder / n for n in ("ca.key", "ca.pem", "server.key", "server.csr", "server.pem"))
    run([openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
         "-keyout", ca_key, "-out", ca, "-days", "1", "-subj", "/CN=Aerolune integration CA",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run([openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
         "-keyout", key, "-out", csr, "-subj", "/CN=localhost"])
    extensions = folder / "server.ext"
    extensions.write_text("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost\n")
    run([openssl, "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
         "-out", cert, "-days", "1", "-extfile", extensions])
    return ca, cert, key


def start_postgres(bin_dir, folder, port, processes):
    """A cluster of its own; as root it runs as the postgres user, which PostgreSQL insists on."""
    data, sockets = folder / "pgdata", folder / "pgsock"
    as_user = {}
    if os.geteuid() == 0:
        try:
            owner = pwd.getpwnam("postgres")
        except KeyError:
            raise Skip("there is no postgres user to run PostgreSQL as (Debian package postgresql)")
        as_user = {"user": owner.pw_uid, "group": owner.pw_gid, "extra_groups": []}
        folder.chmod(0o755)
    for d in (data, sockets):
        d.mkdir()
        if as_user:
            os.chown(d, as_user["user"], as_user["group"])
    run([bin_dir / "initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
         "--no-locale", "--no-sync"], cwd=folder, **as_user)
    processes.start("PostgreSQL", [bin_dir / "postgres", "-D", data, "-p", str(port),
                                   "-c", "listen_addresses=127.0.0.1", "-c", f"unix_socket_directories={sockets}",
                                   "-c", "fsync=off"], folder / "postgres.log", cwd=folder, **as_user)
    wait_for("PostgreSQL", lambda: subprocess.run(
        [bin_dir / "pg_isready", "-h", "127.0.0.1", "-p", str(port), "-q"]).returncode == 0, processes)
    psql = [bin_dir / "psql", "-h", "127.0.0.1", "-p", str(port), "-U", "postgres", "-v", "ON_ERROR_STOP=1", "-q"]
    run(psql + ["-d", "postgres", "-c", "CREATE DATABASE aerolune"])
    # Parse Server's PostgreSQL adapter needs PostGIS; creating it here names the cause if it is broken.
    run(psql + ["-d", "aerolune", "-c", "CREATE EXTENSION postgis"])
    return f"postgres://postgres@127.0.0.1:{port}/aerolune"


def start_parse_server(install, database, port, app_id, master_key, folder, processes):
    config = folder / "parse-server.json"
    config.write_text(json.dumps({
        "appId": app_id,
        "masterKey": master_key,
        "masterKeyIps": ["127.0.0.1", "::1"],
        "databaseURI": database,
        "mountPath": MOUNT_PATH,
        "port": port,
        "host": "127.0.0.1",
        "serverURL": f"http://127.0.0.1:{port}{MOUNT_PATH}",
        "logsFolder": str(folder / "parse-logs"),
    }))
    main = install / "node_modules" / "parse-server" / "bin" / "parse-server"
    processes.start("Parse Server", [program("node", "nodejs"), main, config], folder / "parse-server.log",
                    cwd=folder)
    base = f"http://127.0.0.1:{port}{MOUNT_PATH}"
    wait_for("Parse Server", lambda: json.load(urllib.request.urlopen(f"{base}/health", timeout=2))["status"] == "ok",
             processes, timeout=90)
    return base


def start_nginx(upstream_port, port, cert, key, folder, processes):
    nginx = program("nginx", "nginx-light")
    temp = folder / "nginx-temp"
    temp.mkdir()
    conf = folder / "nginx.conf"
    conf.write_text(f"""
daemon off;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/nginx-error.log info;
events {{ worker_connections 64; }}
http {{
  access_log {folder}/nginx-access.log;
  client_body_temp_path {temp}/body;
  proxy_temp_path {temp}/proxy;
  fastcgi_temp_path {temp}/fastcgi;
  uwsgi_temp_path {temp}/uwsgi;
  scgi_temp_path {temp}/scgi;
  server {{
    listen 127.0.0.1:{port} ssl;
    server_name localhost;
    ssl_certificate {cert};
    ssl_certificate_key {key};
    location {MOUNT_PATH}/ {{
      proxy_pass http://127.0.0.1:{upstream_port};
      proxy_set_header Host $host;
      proxy_set_header X-Forwarded-Proto https;
    }}
  }}
}}
""")
    processes.start("nginx", [nginx, "-p", str(folder), "-e", str(folder / "nginx-error.log"), "-c", str(conf)],
                    folder / "nginx.log")
    return f"https://localhost:{port}"


def request(url, headers, body=None, method="GET", context=None):
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(url, data=data, method=method, headers=headers)
    if data is not None:
        req.add_header("Content-Type", "application/json")
    with urllib.request.urlopen(req, timeout=10, context=context) as answer:
        return answer.read().decode()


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
    database = start_postgres(bin_dir, folder, free_port(), processes)
    parse_port = free_port()
    base = start_parse_server(install, database, parse_port, app_id, master_key, folder, processes)

    request(f"{base}/config", {"X-Parse-Application-Id": app_id, "X-Parse-Master-Key": master_key},
            {"params": PARAMS, "masterKeyOnly": MASTER_KEY_ONLY}, method="PUT")

    server = start_nginx(parse_port, free_port(), cert, key, folder, processes)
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
    default_cache = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache")) / "aerolune"
    parser.add_argument("--cache", type=Path, default=default_cache, help="where Parse Server is installed")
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
