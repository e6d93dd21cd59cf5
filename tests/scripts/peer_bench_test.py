#!/usr/bin/env python3
"""bench/peer/run on stand-ins for Godot, the virtual display and the render benchmark: it skips,
naming the package, where one is missing; it turns the two sides' frame times into the right
ratios; a side that fails stops it with that side's output rather than a figure."""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

RUN = Path(__file__).resolve().parents[2] / "bench" / "peer" / "run"
# What the script and the stand-ins call; everything else is left off the stand-in PATH.
TOOLS = ["bash", "dirname", "mktemp", "rm", "awk", "cat", "python3", "env", "mkdir"]

GODOT = """#!/bin/sh
[ -f "$AEROLUNE_PEER_SCENE/scene.json" ] || { echo "no scene in $AEROLUNE_PEER_SCENE" >&2; exit 1; }
[ -n "$GODOT_FAILS" ] && { echo "godot stand-in broke" >&2; exit 1; }
case "$*" in *390x844*) ms=9;; *) ms=30;; esac
# The rounds differ; the script takes their mean.
for d in -1 1 -2 2 0; do echo "peer_frame_ms $((ms + d))"; done
"""
# The virtual display's wrapper: drops its own options and runs the command.
XVFB_RUN = """#!/bin/sh
while [ $# -gt 0 ]; do case "$1" in -a) shift;; -s) shift 2;; *) break;; esac; done
exec "$@"
"""
BENCH = """#!/bin/sh
if [ "$1" = --export-peer-scene ]; then mkdir -p "$2" && echo '{}' > "$2/scene.json"; exit; fi
case "$1" in *width:390*glow:1*) ms=4.5;; *width:390*) ms=3;; *glow:1*) ms=15;; *) ms=10;; esac
echo "{\\"benchmarks\\": [{\\"frame_wall_ms\\": $ms}]}"
"""


def stand_ins(folder, names):
    bin_dir = folder / "bin"
    bin_dir.mkdir()
    for tool in TOOLS:
        os.symlink(shutil.which(tool), bin_dir / tool)
    scripts = {"godot3": GODOT, "xvfb-run": XVFB_RUN, "Xvfb": "#!/bin/sh\n"}
    for name in names:
        (bin_dir / name).write_text(scripts[name])
        (bin_dir / name).chmod(0o755)
    build = folder / "build"
    (build / "bench").mkdir(parents=True)
    (build / "bench" / "bench_render").write_text(BENCH)
    (build / "bench" / "bench_render").chmod(0o755)
    return bin_dir, build


def run(folder, names, **env):
    bin_dir, build = stand_ins(folder, names)
    environ = {"PATH": str(bin_dir), "TMPDIR": str(folder), "PEER_REPEATS": "3", **env}
    return subprocess.run([str(RUN), str(build)], env=environ, capture_output=True, text=True,
                          timeout=60)


def main():
    failures = []
    everything = ["godot3", "xvfb-run", "Xvfb"]
    # name, stand-ins present, extra environment, exit status, what stdout or stderr must hold
    cases = [
        ("no Godot", ["xvfb-run", "Xvfb"], {}, 0, ["skipped", "godot3"]),
        ("no virtual display", ["godot3"], {}, 0, ["skipped", "xvfb"]),
        ("no Xvfb beside xvfb-run", ["godot3", "xvfb-run"], {}, 0, ["skipped", "xvfb"]),
        ("Godot fails", everything, {"GODOT_FAILS": "1"}, 1, ["Godot failed", "godot stand-in broke"]),
        ("repeats not a number", everything, {"PEER_REPEATS": "x"}, 2, ["PEER_REPEATS"]),
        ("both sides", everything, {}, 0, ["Godot 3 / Aerolune", "3 alternating repeats"]),
    ]
    # The last case's table: Godot 30 and 9 ms; ours 10, 15, 3 and 4.5 ms; so the ratios.
    table = {("1280x720", "off"): (30, 10, 3), ("1280x720", "on"): (30, 15, 2),
             ("390x844", "off"): (9, 3, 3), ("390x844", "on"): (9, 4.5, 2)}
    for name, names, env, status, expected in cases:
        with tempfile.TemporaryDirectory(prefix="aerolune-peer-test-") as scratch:
            result = run(Path(scratch), names, **env)
            output = result.stdout + result.stderr
            if result.returncode != status:
                failures.append(f"{name}: exit {result.returncode}, expected {status}\n{output}")
            for text in expected:
                if text not in output:
                    failures.append(f"{name}: no '{text}' in\n{output}")
            if status != 0 and "ratio" in result.stdout:
                failures.append(f"{name}: printed figures although it failed\n{output}")
            if name == "both sides":
                rows = {}
                for line in result.stdout.splitlines():
                    words = line.replace("/", " ").split()
                    if len(words) == 11 and words[1] in ("on", "off"):
                        rows[(words[0], words[1])] = [float(w) for w in words[2:]]
                for key, (godot, ours, ratio) in table.items():
                    if rows.get(key) != [godot] * 3 + [ours] * 3 + [ratio] * 3:
                        failures.append(f"{name}: {key} reads {rows.get(key)}\n{output}")
            leftovers = [p.name for p in Path(scratch).glob("aerolune-peer.*")]
            if leftovers:
                failures.append(f"{name}: left {leftovers} behind")
    for f in failures:
        print("FAIL", f)
    print(f"{len(cases) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
