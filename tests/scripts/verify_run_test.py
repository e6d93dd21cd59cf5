#!/usr/bin/env python3
"""scripts/verify-run's verdicts: each exit status on a recording the game makes here, and the
time-out on a stand-in game that never ends; a recording made with another copy of the content
(as the browser build stages it) verifies where --content names that copy."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

VERIFY_RUN = Path(__file__).resolve().parents[2] / "scripts" / "verify-run"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, type=Path)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="aerolune-verify-test-") as scratch:
        folder = Path(scratch)
        recording = folder / "run.txt"
        subprocess.run([args.game, "--headless", "--autopilot", "--frames", "900", "--seed", "3", "--data-dir",
                        folder / "data", "--record", recording, "--summary", folder / "summary.json"],
                       check=True, capture_output=True, timeout=300)
        score = json.loads((folder / "summary.json").read_text())["score"]
        text = recording.read_text()

        # The same game on a copy of its content with one file more: another fingerprint, the
        # same run.
        staged = folder / "staged-content"
        shutil.copytree(os.environ["AEROLUNE_CONTENT"], staged)
        (staged / "staged.txt").write_text("a copy staged for another build\n")
        staged_recording = folder / "staged-run.txt"
        subprocess.run([args.game, "--headless", "--autopilot", "--frames", "300", "--seed", "4", "--data-dir",
                        folder / "staged-data", "--record", staged_recording, "--summary", folder / "staged.json"],
                       check=True, capture_output=True, timeout=300, env=dict(os.environ, AEROLUNE_CONTENT=str(staged)))
        staged_score = json.loads((folder / "staged.json").read_text())["score"]

        def variant(name, content):
            path = folder / name
            path.write_bytes(content if isinstance(content, bytes) else content.encode())
            return path

        # A game that answers its version and then only burns CPU: the replay that never ends.
        spinner = variant("spinning-game", "#!/bin/sh\n"
                                           "if [ \"$1\" = --version ]; then $0.real --version; exit; fi\n"
                                           "while :; do :; done\n")
        spinner.chmod(0o755)
        os.symlink(args.game.resolve(), folder / "spinning-game.real")
        one_frame = variant("one-frame.txt", "\n".join(l for l in text.splitlines()
                                                       if not re.match(r"^\d+ ", l) or l.startswith("0 ")) + "\n")

        # The development aids on, whatever build made the recording.
        without_aids = re.sub(r"(?m)^setting development=.*\n", "", text)
        aids = without_aids.replace("\nseed ", "\nsetting development=true\nseed ", 1)
        # The same, spelt as the game's reader also takes it (a tab, "1"), past a literal check.
        aids_tab = without_aids.replace("\nseed ", "\nsetting\tdevelopment=true\nseed ", 1)
        aids_one = without_aids.replace("\nseed ", "\nsetting development=1\nseed ", 1)
        claimed = json.loads((folder / "summary.json").read_text())["frames"]
        cases = [
            ("the recorded score", recording, score, args.game, 0, "verified"),
            ("the development aids on", variant("aids.txt", aids), score, args.game, 2, "development aids"),
            ("the aids on, tab-separated", variant("aids-tab.txt", aids_tab), score, args.game, 2, "refused"),
            ("the aids on, as 1", variant("aids-one.txt", aids_one), score, args.game, 2, "refused"),
            ("one point more", recording, score + 1, args.game, 1, "mismatch"),
            ("one point less", recording, score - 1, args.game, 1, "mismatch"),
            ("a digest the replay does not reach", variant("digest.txt", re.sub(
                r"(?m)^(\d+) digest score=(\d+)", lambda m: f"{m[1]} digest score={int(m[2]) + 1}", text, count=1)),
             score, args.game, 1, "diverged"),
            ("no end line", variant("cut.txt", re.sub(r"(?m)^\d+ end .*\n", "", text)), score, args.game, 2,
             "cut short"),
            ("another version", variant("v9.txt", re.sub(r"(?m)^version .*$", "version 9.9.9", text)), score,
             args.game, 2, "9.9.9"),
            ("other content", variant("content.txt", re.sub(r"(?m)^content .*$", "content 0123456789abcdef", text)),
             score, args.game, 2, "0123456789abcdef"),
            ("no version line", variant("nov.txt", re.sub(r"(?m)^version .*\n", "", text)), score, args.game, 2,
             "no version"),
            ("not a recording", variant("junk.txt", "garbage line\n"), score, args.game, 2, "unreadable"),
            ("not text", variant("binary.txt", b"\xff\xfe\x00\x01"), score, args.game, 2, "unreadable"),
            ("no such file", folder / "missing.txt", score, args.game, 2, "unreadable"),
            ("a replay that never ends", one_frame, score, spinner, 3, "timed out"),
        ]
        # With the run's own frame count claimed it verifies; a recording longer than its claim
        # (which would only lengthen the verifier's work) is refused before it is replayed.
        claims = [("the recorded score and frames", recording, score, args.game, 0, "verified", claimed),
                  ("more frames than claimed", recording, score, args.game, 2, "claims", claimed // 2)]
        # The game's own content is tried first; another copy only for a recording made with it.
        contents = [("staged content, named", staged_recording, staged_score, args.game, 0, "verified", None,
                     [staged]),
                    ("staged content, not named", staged_recording, staged_score, args.game, 2,
                     "recorded with content", None, []),
                    ("own content with a copy named", recording, score, args.game, 0, "verified", None, [staged]),
                    ("staged content, one point more", staged_recording, staged_score + 1, args.game, 1, "mismatch",
                     None, [staged])]
        for what, path, claim, game, code, said, *more in cases + claims + contents:
            started = time.monotonic()
            frames = more[0] if more else None
            # Every case but those about the aids allows them: the game here may be a development build.
            allow = [] if path.name.startswith("aids") else ["--allow-development"]
            allow += ["--frames", str(frames)] if frames else []
            for content in more[1] if len(more) > 1 else []:
                allow += ["--content", str(content)]
            result = subprocess.run([sys.executable, VERIFY_RUN, path, "--score", str(claim)] + allow, capture_output=True,
                                    text=True, env=dict(os.environ, AEROLUNE_EXE=str(game)), timeout=120)
            took = time.monotonic() - started
            if result.returncode != code or said not in result.stdout:
                failures.append(f"{what}: exit {result.returncode} saying {result.stdout.strip()!r}, "
                                f"expected exit {code} saying {said!r}")
            print(f"[verify-run test] {what}: exit {result.returncode} in {took:.1f} s", flush=True)
    for failure in failures:
        print(f"FAILED: {failure}", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
