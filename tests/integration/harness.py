"""The part every leaderboard backend test shares: its command line, a scratch folder PostgreSQL
can use, and a skip or failed check turned into the exit codes CTest reads (77 skipped, 1 failed).
Relies on server/stack.py for Skip and where Parse Server is installed."""
import argparse
import shutil
import signal
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "server"))
from stack import Skip, default_cache  # noqa: E402

SKIP = 77


def run_scenarios(description, prefix, log, add_arguments, *scenarios):
    """Parses the options (add_arguments adds the test's own to --cache), runs each
    scenario(args, folder) in one scratch folder, and gives the process's exit code."""
    parser = argparse.ArgumentParser(description=description)
    add_arguments(parser)
    parser.add_argument("--cache", type=Path, default=default_cache(), help="where Parse Server is installed")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = Path(tempfile.mkdtemp(prefix=prefix))
    folder.chmod(0o755)  # PostgreSQL runs as its own user below it; the secrets inside are 0600
    try:
        for scenario in scenarios:
            scenario(args, folder)
    except Skip as reason:
        print(f"SKIPPED: {reason}", flush=True)
        return SKIP
    except AssertionError as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    log("passed")
    return 0
