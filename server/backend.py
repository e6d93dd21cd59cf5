"""The whole leaderboard backend on loopback: PostgreSQL, redis, two Parse Server processes
with the Cloud Code behind nginx with a throwaway CA, and the verifier worker.

Relies on server/stack.py for the single servers, server/schema.json, server/indexes.sql and
server/ranks.sql for the classes, and scripts/verify-run (through the worker) for verdicts.
"""

import json
import ssl
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

from stack import (MOUNT_PATH, SERVER_DIR, Processes, free_port, make_certificates, parse_server,
                   postgres_bin, program, request, start_nginx, start_parse_server, start_postgres,
                   start_redis, token, wait_for, write_private)

CLASSES = ("Run", "BoardEntry")
READ_FUNCTIONS = ("topScores", "aroundMe", "myRank")
# Nobody but the master key: not even a find that would come back empty.
NO_CLIENT = {op: {} for op in ("find", "count", "get", "create", "update", "delete", "addField")}
NO_CLIENT["protectedFields"] = {}


@dataclass
class Limits:
    """Requests per window for one session (an address when there is no session yet)."""
    submits: int = 6
    signups: int = 20
    # Each read function on its own: opening the leaderboard asks for a rank, a top page and the
    # rows around the player, and every tab switch asks again; a minute of eager tapping stays below.
    reads: int = 60
    names: int = 10
    window_ms: int = 60_000


@dataclass
class Options:
    cache: Path
    games: dict = field(default_factory=dict)  # version -> game executable the worker replays with
    # version -> other content folders its runs may be made with (the browser build's staged copy)
    contents: dict = field(default_factory=dict)
    limits: Limits = field(default_factory=Limits)
    clock_file: Path = None  # tests move the server's clock through this file
    worker: bool = True
    claim_seconds: int = 300
    # Development builds record with the development aids on; only a backend for them takes such runs.
    allow_development: bool = False
    allow_origin: str = None  # the web page's origin, for CORS


class Backend:
    def __init__(self, folder, options):
        self.folder = Path(folder)
        self.options = options
        self.processes = Processes()
        self.app_id = token(40)
        self.master_key = token(48)
        self.url = None  # the address clients use, through nginx
        self.ca = None
        self.postgres = None
        self.parse_ports = []

    # What a client needs, and what the backend's own tools need (kept in a private file).
    def description(self, secrets=False):
        info = {"server": self.url, "appId": self.app_id, "caFile": str(self.ca),
                "mountPath": MOUNT_PATH, "parsePorts": self.parse_ports}
        if secrets:
            info.update(masterKey=self.master_key, databaseURI=self.postgres.url)
        return info

    def trust(self):
        return ssl.create_default_context(cafile=str(self.ca))

    def start(self):
        bin_dir = postgres_bin()
        for name, package in (("nginx", "nginx-light"), ("openssl", "openssl"), ("node", "nodejs"),
                              ("redis-server", "redis-server")):
            program(name, package)
        install = parse_server(self.options.cache)
        self.folder.mkdir(parents=True, exist_ok=True)
        self.ca, cert, key = make_certificates(self.folder)
        self.postgres = start_postgres(bin_dir, self.folder, free_port(), self.processes)
        redis_url = start_redis(self.folder, free_port(), self.processes)

        config = self._parse_options(redis_url)
        # Cloud Code reads ranks with SQL of its own; the address holds the password.
        database_file = write_private(self.folder / "database.json",
                                      json.dumps({"databaseURI": self.postgres.url}))
        env = {"AEROLUNE_DATABASE_FILE": str(database_file)}
        if self.options.clock_file:
            env["AEROLUNE_SERVER_CLOCK_FILE"] = str(self.options.clock_file)
        # The first process makes the classes; the second starts on a finished schema.
        self.parse_ports = [free_port(), free_port()]
        first = start_parse_server(install, self.parse_ports[0], config, self.folder, self.processes,
                                   name="parse-server-1", env=env)
        self._make_schema(first)
        start_parse_server(install, self.parse_ports[1], config, self.folder, self.processes,
                           name="parse-server-2", env=env)

        self.url = start_nginx(self.parse_ports, free_port(), cert, key, self.folder, self.processes)
        trust = self.trust()
        wait_for("nginx", lambda: json.loads(request(f"{self.url}{MOUNT_PATH}/health", {},
                                                     context=trust))["status"] == "ok", self.processes)
        if self.options.worker:
            self.start_worker()
        return self

    def _parse_options(self, redis_url):
        limits = self.options.limits

        paths = [("/functions/submitRun", limits.submits), ("/users", limits.signups),
                 ("/functions/setName", limits.names)]
        paths += [(f"/functions/{name}", limits.reads) for name in READ_FUNCTIONS]

        def limit(path, count, database):
            # includeInternalRequests: nginx reaches Parse Server from loopback, and Parse
            # Server exempts loopback callers unless told otherwise. Every limit counts under
            # the bare session token, so each gets a redis database of its own: in one, reading
            # the board would use up the submissions.
            return {"requestPath": path, "requestMethods": ["POST"], "requestCount": count,
                    "requestTimeWindow": limits.window_ms, "zone": "session",
                    "includeInternalRequests": True, "redisUrl": f"{redis_url}/{database}"}

        options = {
            "appId": self.app_id,
            "masterKey": self.master_key,
            "masterKeyIps": ["127.0.0.1", "::1"],
            "databaseURI": self.postgres.url,
            "cloud": str(SERVER_DIR / "cloud" / "main.js"),
            "allowClientClassCreation": False,
            "enableAnonymousUsers": True,
            "directAccess": False,
            # nginx on loopback replaces X-Forwarded-For with the peer's address.
            "trustProxy": ["loopback"],
            "maxUploadSize": "2mb",
            "rateLimit": [limit(path, count, n) for n, (path, count) in enumerate(paths)],
            # A cloud function's input is a recording: worth no log line.
            "logLevels": {"cloudFunctionSuccess": "silent", "triggerBeforeSuccess": "silent",
                          "triggerAfter": "silent"},
        }
        if self.options.allow_origin:
            options["allowOrigin"] = self.options.allow_origin
        return options

    def _make_schema(self, base):
        fields = json.loads((SERVER_DIR / "schema.json").read_text())
        headers = {"X-Parse-Application-Id": self.app_id, "X-Parse-Master-Key": self.master_key}
        for name in CLASSES:
            body = {"className": name, "fields": {f: {"type": t} for f, t in fields[name].items()},
                    "classLevelPermissions": NO_CLIENT}
            request(f"{base}/schemas/{name}", headers, body, method="POST")
        self.postgres.psql((SERVER_DIR / "indexes.sql").read_text())
        self.postgres.psql((SERVER_DIR / "ranks.sql").read_text())

    def start_worker(self, drain=False):
        """The verifier; with drain it handles what is pending and ends."""
        install = parse_server(self.options.cache)
        config = write_private(self.folder / "worker.json", json.dumps({
            "databaseURI": self.postgres.url,
            "parseModules": str(install / "node_modules"),
            "games": {v: str(p) for v, p in self.options.games.items()},
            "contents": {v: [str(p) for p in ps] for v, ps in self.options.contents.items()},
            "claimSeconds": self.options.claim_seconds,
            "allowDevelopment": self.options.allow_development,
        }))
        argv = [program("node", "nodejs"), str(SERVER_DIR / "worker" / "worker.js"), "--config", str(config)]
        if drain:
            return argv + ["--drain"]
        return self.processes.start("worker", argv, self.folder / "worker.log")

    def watch(self):
        """Raises when a server has died; a verifier that died is started again, since
        its claim runs out and the run is taken anew."""
        for entry in list(self.processes.running):
            name, proc = entry[0], entry[1]
            if name == "worker" and proc.poll() is not None:
                entry[2].close()
                self.processes.running.remove(entry)
                with open(self.folder / "worker.log", "a") as out:
                    out.write(f"[backend] the worker exited with {proc.returncode}; starting it again\n")
                self.start_worker()
        self.processes.check_alive()

    def logs(self):
        return {p.name: p.read_text(errors="replace") for p in sorted(self.folder.rglob("*.log"))}

    def stop(self):
        self.processes.stop_all()


def game_version(exe):
    return subprocess.run([exe, "--version"], capture_output=True, text=True, check=True).stdout.split()[-1]
