#!/usr/bin/python3
"""Plays every stored solution with two builds of the game and says whether they play alike.

    scripts/compare-plays.py OLD_BUILD NEW_BUILD [--tries N]

Each build folder holds `linefall` and `tools/solver/linefall_solver` (or both side by side).
For every script in content/solutions, each build's game replays it headless (seed 1) on its
level and dumps its state every two seconds of game time until 14 s; the dumps must match
exactly (the log only as the last dump's set of lines: lines from a worker thread land at no
fixed place), and the ball's final position is printed for both. Then each build's solver checks
every stored solution (`linefall_solver check --tries N --workers 3`), and the two outputs must
match line for line. Exits 0 when everything matches, 1 when something differs, 2 on bad use.
Both builds read the content they were built with; give them the same content.
"""

import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DUMP_TIMES = [2 * i for i in range(1, 8)]  # game seconds
WORKERS = 3


def find(build: pathlib.Path, name: str) -> pathlib.Path:
    for candidate in (build / name, build / "tools" / "solver" / name):
        if candidate.is_file():
            return candidate
    sys.exit(f"compare-plays: no {name} in {build}")


def replay(game: pathlib.Path, solution: pathlib.Path, work: pathlib.Path) -> dict:
    level = int(re.match(r"level-(\d+)", solution.name).group(1))
    work.mkdir(parents=True)
    # The dumps go in among the solution's own steps, in time order (a script's times never go
    # backwards); stored solutions time every step with `at`.
    steps = []
    for line in solution.read_text().splitlines():
        words = line.split()
        if words and words[0] == "at":
            steps.append((float(words[1]), line))
    steps += [(t, f"at {t} dump {work / f'dump-{t}.json'}") for t in DUMP_TIMES]
    steps.append((DUMP_TIMES[-1], f"at {DUMP_TIMES[-1]} quit"))
    steps.sort(key=lambda step: step[0])
    (work / "play.txt").write_text("\n".join(line for _, line in steps) + "\n")
    run = subprocess.run(
        [str(game), "--headless", "--seed", "1", "--level", str(level), "--script",
         str(work / "play.txt"), "--data-dir", str(work / "data")],
        capture_output=True, text=True, timeout=600)
    dumps = {}
    for t in DUMP_TIMES:
        # Each build plays in a folder of its own, which the dump may name.
        dump = json.loads((work / f"dump-{t}.json").read_text().replace(str(work), "@"))
        # The cloud services' worker thread adds its lines to the log whenever it finishes, so
        # their place differs from run to run of one build: the last dump's log is compared as
        # a set of lines, the others' not at all.
        log = dump.pop("log", [])
        dump.get("dropped", {}).pop("log", None)
        if t == DUMP_TIMES[-1]:
            dump["log lines"] = sorted(log)
        dumps[t] = dump
    return {"status": run.returncode, "dumps": dumps}


def ball(dump: dict):
    for o in dump["objects"]:
        if "BallScript" in o.get("components", {}):
            return o["position"]
    return None


def first_difference(a, b, where=""):
    if type(a) is not type(b):
        return f"{where}: {a!r} / {b!r}"
    if isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                return f"{where}/{key}: only in the {'new' if key in b else 'old'} build"
            d = first_difference(a[key], b[key], f"{where}/{key}")
            if d:
                return d
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{where}: {len(a)} items / {len(b)} items"
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, f"{where}/{i}")
            if d:
                return d
        return None
    return None if a == b else f"{where}: {a!r} / {b!r}"


def main() -> int:
    args = sys.argv[1:]
    tries = "5"
    if "--tries" in args:
        at = args.index("--tries")
        tries = args[at + 1]
        del args[at:at + 2]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    builds = [pathlib.Path(a).resolve() for a in args]
    games = [find(b, "linefall") for b in builds]
    solvers = [find(b, "linefall_solver") for b in builds]
    solutions = sorted((ROOT / "content" / "solutions").glob("level-*.txt"))
    differ = 0
    with tempfile.TemporaryDirectory(prefix="linefall-compare-") as tmp:
        work = pathlib.Path(tmp)
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            plays = {(s.name, side): pool.submit(replay, games[side], s, work / str(side) / s.stem)
                     for s in solutions for side in (0, 1)}
            for s in solutions:
                old, new = plays[(s.name, 0)].result(), plays[(s.name, 1)].result()
                d = None if old["status"] == new["status"] else (
                    f"exit {old['status']} / {new['status']}")
                for t in DUMP_TIMES:
                    d = d or first_difference(old["dumps"][t], new["dumps"][t], f"at {t} s")
                final = DUMP_TIMES[-1]
                print(f"{s.name}: ball at {ball(old['dumps'][final])} / "
                      f"{ball(new['dumps'][final])}: " + ("same" if not d else f"DIFFERS {d}"))
                differ += d is not None
    checks = []
    for solver in solvers:
        run = subprocess.run([str(solver), "check", "--tries", tries, "--workers", str(WORKERS)],
                             capture_output=True, text=True, timeout=3600)
        checks.append((run.returncode, run.stdout.splitlines()))
    same_check = checks[0] == checks[1]
    print(f"solver check (--tries {tries}): {len(checks[0][1])} lines, exit {checks[0][0]} / "
          f"{checks[1][0]}: " + ("same" if same_check else "DIFFERS"))
    if not same_check:
        for a, b in zip(checks[0][1], checks[1][1]):
            if a != b:
                print(f"  old: {a}\n  new: {b}")
        differ += 1
    print(f"{len(solutions)} solutions replayed: " +
          ("every play the same" if not differ else f"{differ} difference(s)"))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
