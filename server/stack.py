"""Starts and stops the backend's servers on loopback: PostgreSQL, Parse Server, nginx, redis.

Relies on Debian's postgresql (with PostGIS), nginx, redis-server, openssl and nodejs, and on
Parse Server 8 from npm in a cache folder; the integration tests and server/start share it.

Every server listens on a loopback port chosen at start and writes its log into the run's
folder. Secrets (master key, database and redis passwords) are made per start, handed over in
files only the owner can read, and never put on a command line or into a log.
"""

import ctypes
import json
import os
import pwd
import secrets
import shutil
import signal
import socket
import string
import subprocess
import time
import urllib.error
import urllib.request
from pathlib import Path

SERVER_DIR = Path(__file__).resolve().parent
PARSE_SERVER_MAJOR = "8"
MOUNT_PATH = "/aerolune"


class Skip(Exception):
    """A program or package the backend needs cannot be had here."""


def log(message, tag="backend"):
    print(f"[{tag}] {message}", flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def token(length=32):
    alphabet = string.ascii_letters + string.digits
    return "".join(secrets.choice(alphabet) for _ in range(length))


def write_private(path, text):
    """A file only its owner reads: how secrets reach the servers."""
    path = Path(path)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as out:
        out.write(text)
    return path


def die_with_parent():
    # A runner that kills its parent on a time-out must not leave servers behind.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Processes:
    """The servers started here, stopped in reverse order."""

    def __init__(self):
        self.running = []

    def start(self, name, argv, log_path, **kwargs):
        out = open(log_path, "ab")
        proc = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kwargs)
        self.running.append((name, proc, out, log_path))
        return proc

    def check_alive(self):
        for name, proc, _, log_path in self.running:
            if proc.poll() is not None:
                raise AssertionError(f"{name} exited with {proc.returncode}:\n{tail(log_path)}")

    def stop_all(self):
        for entry in reversed(self.running):
            self._stop(entry)
        self.running.clear()

    @staticmethod
    def _stop(entry):
        name, proc, out, _ = entry
        if proc.poll() is None:
            # SIGINT is PostgreSQL's fast shutdown; nginx, redis and node end on it too.
            # Parse Server closes its listener on it but can stay alive on its redis
            # connection; it holds no state, so it is killed after a short grace.
            proc.send_signal(signal.SIGINT)
            try:
                proc.wait(timeout=15 if name == "PostgreSQL" else 5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        out.close()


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
        except (OSError, urllib.error.URLError, subprocess.SubprocessError, ValueError):
            pass
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not come up within {timeout} s")
        time.sleep(0.25)


def run(argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, argv))} failed:\n{result.stdout}{result.stderr}")
    return result


# --- what the backend needs ------------------------------------------------------------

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


def default_cache():
    return Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache")) / "aerolune"


def parse_server(cache):
    """Parse Server 8 from npm, installed once into the cache folder."""
    folder = Path(cache) / f"parse-server-{PARSE_SERVER_MAJOR}"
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
         "-keyout", ca_key, "-out", ca, "-days", "30", "-subj", "/CN=Aerolune throwaway CA",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run([openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
         "-keyout", key, "-out", csr, "-subj", "/CN=localhost"])
    extensions = folder / "server.ext"
    extensions.write_text("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                          "extendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost\n")
    run([openssl, "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
         "-out", cert, "-days", "30", "-extfile", extensions])
    ca_key.unlink()  # nothing else is ever signed with it
    return ca, cert, key


class Postgres:
    """A cluster of its own with a password made for this start."""

    def __init__(self, bin_dir, port, password):
        self.bin_dir, self.port, self.password = bin_dir, port, password

    @property
    def url(self):
        return f"postgres://postgres:{self.password}@127.0.0.1:{self.port}/aerolune"

    def psql(self, sql, database="aerolune", csv=False):
        argv = [self.bin_dir / "psql", "-h", "127.0.0.1", "-p", str(self.port), "-U", "postgres",
                "-d", database, "-v", "ON_ERROR_STOP=1", "-q", "-X"]
        if csv:
            argv += ["-A", "-t", "-F", "\t"]
        # The password goes through the environment, never the command line.
        env = dict(os.environ, PGPASSWORD=self.password)
        return run(argv + ["-c", sql], env=env).stdout


def start_postgres(bin_dir, folder, port, processes):
    """As root it runs as the postgres user, which PostgreSQL insists on."""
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
    password = token(32)
    pwfile = write_private(folder / "pg.pw", password + "\n")
    if as_user:
        os.chown(pwfile, as_user["user"], as_user["group"])
    run([bin_dir / "initdb", "-D", data, "-U", "postgres", "--pwfile", pwfile, "--auth-host=scram-sha-256",
         "--auth-local=scram-sha-256", "-E", "UTF8", "--no-locale", "--no-sync"], cwd=folder, **as_user)
    pwfile.unlink()
    processes.start("PostgreSQL", [bin_dir / "postgres", "-D", data, "-p", str(port),
                                   "-c", "listen_addresses=127.0.0.1", "-c", f"unix_socket_directories={sockets}",
                                   "-c", "fsync=off", "-c", "max_connections=200"],
                    folder / "postgres.log", cwd=folder, **as_user)
    wait_for("PostgreSQL", lambda: subprocess.run(
        [bin_dir / "pg_isready", "-h", "127.0.0.1", "-p", str(port), "-q"]).returncode == 0, processes)
    pg = Postgres(bin_dir, port, password)
    pg.psql("CREATE DATABASE aerolune", database="postgres")
    # Parse Server's PostgreSQL adapter needs PostGIS; creating it here names the cause if it is broken.
    pg.psql("CREATE EXTENSION postgis")
    return pg


def start_redis(folder, port, processes):
    """The store the Parse Server processes share their rate-limit counts in."""
    redis = program("redis-server", "redis-server")
    password = token(32)
    conf = write_private(folder / "redis.conf", f"bind 127.0.0.1\nport {port}\nsave \"\"\nappendonly no\n"
                                                f"dir {folder}\nrequirepass {password}\n")
    processes.start("redis", [redis, str(conf)], folder / "redis.log")

    def answers():
        with socket.create_connection(("127.0.0.1", port), timeout=1) as s:
            s.sendall(f"AUTH {password}\r\nPING\r\n".encode())
            return b"PONG" in s.recv(64) or b"PONG" in s.recv(64)

    wait_for("redis", answers, processes)
    return f"redis://:{password}@127.0.0.1:{port}"


def start_parse_server(install, port, options, folder, processes, name="parse-server", env=None):
    """One Parse Server process; options are its configuration (secrets included)."""
    config = dict(options, port=port, host="127.0.0.1", mountPath=MOUNT_PATH,
                  serverURL=f"http://127.0.0.1:{port}{MOUNT_PATH}",
                  logsFolder=str(folder / f"{name}-logs"))
    config_path = write_private(folder / f"{name}.json", json.dumps(config))
    main = install / "node_modules" / "parse-server" / "bin" / "parse-server"
    processes.start(name, [program("node", "nodejs"), main, config_path], folder / f"{name}.log",
                    cwd=folder, env=dict(os.environ, **(env or {})))
    base = f"http://127.0.0.1:{port}{MOUNT_PATH}"
    wait_for(name, lambda: json.load(urllib.request.urlopen(f"{base}/health", timeout=2))["status"] == "ok",
             processes, timeout=90)
    return base


def start_nginx(upstream_ports, port, cert, key, folder, processes):
    """TLS in front of the Parse Server processes, which it shares the requests between."""
    nginx = program("nginx", "nginx-light")
    temp = folder / "nginx-temp"
    temp.mkdir()
    upstreams = "\n".join(f"    server 127.0.0.1:{p};" for p in upstream_ports)
    conf = folder / "nginx.conf"
    conf.write_text(f"""
daemon off;
worker_processes 2;
pid {folder}/nginx.pid;
error_log {folder}/nginx-error.log info;
events {{ worker_connections 512; }}
http {{
  access_log {folder}/nginx-access.log;
  client_body_temp_path {temp}/body;
  proxy_temp_path {temp}/proxy;
  fastcgi_temp_path {temp}/fastcgi;
  uwsgi_temp_path {temp}/uwsgi;
  scgi_temp_path {temp}/scgi;
  upstream parse {{
{upstreams}
    keepalive 32;
    # Below Node's own 5 s: nginx must never reuse a connection Node is closing (a 502).
    keepalive_timeout 4s;
  }}
  server {{
    listen 127.0.0.1:{port} ssl;
    server_name localhost;
    ssl_certificate {cert};
    ssl_certificate_key {key};
    # A recording is capped far below this; larger bodies never reach Parse Server.
    client_max_body_size 2m;
    # Replaced, not appended: a client cannot pass itself off as another address.
    proxy_set_header X-Forwarded-For $remote_addr;
    proxy_http_version 1.1;
    proxy_set_header Connection "";
    proxy_set_header Host $host;
    proxy_set_header X-Forwarded-Proto https;
    location {MOUNT_PATH}/ {{
      proxy_pass http://parse;
    }}
    # Parse Server's rate limits match the path as sent, while its router unescapes the
    # function's name and ignores a query: a function is reached by its plain name only,
    # and a batch, whose paths no limit sees, not at all.
    location {MOUNT_PATH}/functions/ {{
      return 404;
    }}
    location ~ ^{MOUNT_PATH}/functions/([A-Za-z0-9_]+)$ {{
      proxy_pass http://parse{MOUNT_PATH}/functions/$1;
    }}
    location = {MOUNT_PATH}/batch {{
      return 404;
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
    with urllib.request.urlopen(req, timeout=30, context=context) as answer:
        return answer.read().decode()
