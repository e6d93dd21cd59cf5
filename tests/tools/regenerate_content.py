#!/usr/bin/env python3
"""Every generated asset under content/ is what its tool makes today.

Copies tools/ and content/ into a temporary folder, marks every copied file as
old, runs every content tool in the order their inputs need, and compares the
result with the committed files byte for byte. A hand edit to a generated file,
a tool that no longer makes one of its files, or a tool that writes a file that
is not committed (or writes outside the folders declared generated) fails.

The generated folders are listed here and in the README; everything else under
content/ is written by hand. Exits 77 (skipped) when a program a tool needs is
missing on this machine.
"""

import argparse
import filecmp
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# What the tools write, relative to content/ (README: "Generated and hand-written content").
GENERATED = [
    "Audio/*",
    "Fonts/*",
    "Materials/Helicopter/*",
    "Meshes/Game/*",
    "Meshes/Helicopters/*",
    "Prefabs/Bodies/*",
    "Prefabs/UI/*.json",
    "Textures/Background/*",
    "Textures/Icons/*",
    "Textures/UI/*",
]


def generated(rel):
    return any(fnmatch.fnmatch(rel, pattern) for pattern in GENERATED)


def files_under(content, written_only=False):
    out = set()
    for folder, _, names in os.walk(content):
        for name in names:
            path = Path(folder, name)
            if not written_only or path.stat().st_mtime_ns > 0:
                out.add(path.relative_to(content).as_posix())
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--synth", required=True, help="the built synth tool")
    parser.add_argument("--make-icons", required=True, help="the built make_icons tool")
    parser.add_argument("--make-mesh-cache", required=True, help="the built make_mesh_cache tool")
    args = parser.parse_args()

    for program in ("oggenc", "pyftsubset"):
        if not shutil.which(program):
            print(f"skipped: {program} is not installed (scripts/setup installs it)")
            return 77

    committed = files_under(ROOT / "content")
    with tempfile.TemporaryDirectory(prefix="aerolune-regen-") as tmp:
        work = Path(tmp)
        shutil.copytree(ROOT / "tools", work / "tools")
        shutil.copytree(ROOT / "content", work / "content")
        # Some tools read earlier output (the icons tool loads the catalog, which names
        # the icons), so nothing is removed: a file counts as made once it is rewritten.
        for rel in committed:
            os.utime(work / "content" / rel, ns=(0, 0))

        # Models before their caches and the icons (which render the bodies); the font
        # reads every text.
        steps = [
            [sys.executable, "tools/make_ui_art/make_ui_art.py"],
            [sys.executable, "tools/make_ui_art/make_templates.py"],
            [sys.executable, "tools/make_models/make_models.py"],
            [args.make_mesh_cache, "content"],
            [sys.executable, "tools/make_background/make_background.py"],
            ["sh", "tools/make_font/make_font.sh"],
            ["bash", "tools/synth/make_audio.sh", args.synth],
            ["bash", "tools/make_icons/make_icons.sh", args.make_icons],
        ]
        for step in steps:
            run = subprocess.run(step, cwd=work, capture_output=True, text=True)
            if run.returncode != 0:
                print(f"FAILED: {' '.join(step)} exited {run.returncode}\n{run.stdout}{run.stderr}")
                return 1

        present = files_under(work / "content")
        made = files_under(work / "content", written_only=True)
        problems = []
        for rel in sorted(present | committed):
            if not generated(rel):
                if rel not in present:
                    problems.append(f"{rel}: a hand-written file was removed by a tool")
                elif rel in made:
                    problems.append(f"{rel}: written by a tool outside the generated folders")
                continue
            if rel not in made:
                problems.append(f"{rel}: committed in a generated folder but no tool makes it")
            elif rel not in committed:
                problems.append(f"{rel}: made by a tool but not committed")
            elif not filecmp.cmp(work / "content" / rel, ROOT / "content" / rel, shallow=False):
                problems.append(f"{rel}: differs from what its tool makes (edited by hand?)")
        if problems:
            print("FAILED:\n  " + "\n  ".join(problems))
            return 1
        print(f"{sum(generated(r) for r in made)} generated files match their tools")
    return 0


if __name__ == "__main__":
    sys.exit(main())
