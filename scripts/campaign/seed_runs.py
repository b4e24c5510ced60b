#!/usr/bin/env python3
"""Plays levels headless with the built-in player over many seeds, each run on a fresh profile, and
prints a row per level: win rate, mean wave reached, kills and battle length. A quick stand-in for the
simulate command where it is not at hand; it only knows a new profile.

    python3 scripts/campaign/seed_runs.py --levels 1-30 --runs 20 [--jobs 4] [--binary build/release/cogstorm]
"""

import argparse
import concurrent.futures
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def Levels(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


def PlayOne(binary, level, seed):
    with tempfile.TemporaryDirectory(prefix="cogstorm-seed-") as data:
        run = subprocess.run([binary, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed),
                              "--data-dir", data], capture_output=True, text=True, timeout=1800)
    out = run.stdout
    result = re.search(r"result: (\w+)", out)
    waves = re.search(r"waves: (\d+)/(\d+) reached", out)
    kills = re.search(r"kills: (\d+)", out)
    seconds = re.search(r"simulated time: ([\d.]+) s", out)
    if not (result and waves and kills and seconds):
        return level, seed, None
    return level, seed, {"win": result.group(1) == "win", "wave": int(waves.group(1)),
                         "waves": int(waves.group(2)), "kills": int(kills.group(1)),
                         "seconds": float(seconds.group(1))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default="1-30")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1000)
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "cogstorm"))
    args = parser.parse_args()
    levels = Levels(args.levels)
    results = {level: [] for level in levels}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(PlayOne, args.binary, level, args.seed + run)
                for level in levels for run in range(args.runs)]
        for job in concurrent.futures.as_completed(jobs):
            level, seed, r = job.result()
            if r is None:
                print(f"level {level} seed {seed}: no summary", file=sys.stderr)
                continue
            results[level].append(r)
    print("level  runs  win%   wave      kills  seconds")
    for level in levels:
        rs = results[level]
        if not rs:
            print(f"{level:5}  {0:4}")
            continue
        n = len(rs)
        print(f"{level:5}  {n:4}  {100 * sum(r['win'] for r in rs) / n:4.0f}  "
              f"{sum(r['wave'] for r in rs) / n:4.1f}/{rs[0]['waves']:<3}  {sum(r['kills'] for r in rs) / n:5.0f}  "
              f"{sum(r['seconds'] for r in rs) / n:7.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
