#!/usr/bin/env python3
"""Tunes the campaign's enemy strength level by level against the expected upgrade budget: for each
level it finds the strongest enemies (a factor on their health, its square root on their attack) that
the built-in player, fighting as the budget player of that level, still beats in the wanted share of
runs, and writes the factors to scripts/campaign/tuning.json for campaign.py.

    python3 scripts/campaign/tune.py --levels 3-30 [--runs 16] [--jobs 4]
    python3 scripts/campaign/campaign.py     # then write the data with the new factors

The wanted win rate falls in a straight line from 95 % on level 3 to 60 % on the last level (the first
two levels are the hand-made lessons and are not tuned). Each try plays `cogstorm simulate` with the
level's budget profile (data/profiles/budget/, written by budget.py) on a scratch copy of data/ whose
levels carry the factors being tried; the final tables are simulate's own, on the shipped data.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import campaign  # noqa: E402

ROOT = campaign.ROOT


def Levels(text):
    """"3-30" or "4" or "3-5,9": the level numbers, from 1."""
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


def Wanted(level, last):
    return 0.95 - 0.35 * (level - 3) / max(1, last - 3)


def TunedContent(folder, tuning):
    """A copy of data/ whose levels are written with `tuning`."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(ROOT / "data", folder)
    saved = campaign.Tuning
    campaign.Tuning = lambda: tuning
    try:
        map_doc = json.loads((ROOT / "data" / "levels" / "map.json").read_text())
        (folder / "levels" / "map.json").write_text(campaign.MapText(map_doc))
    finally:
        campaign.Tuning = saved


def WinRate(binary, level, runs, jobs, folder, seed):
    """The share of won battles of `cogstorm simulate` on the level, as the level's budget player."""
    profile = ROOT / "data" / "profiles" / "budget" / f"level_{level:02}.json"
    csv = folder.parent / "tune.csv"
    env = dict(os.environ, COGSTORM_CONTENT_DIR=str(folder))
    subprocess.run([binary, "simulate", "--levels", f"{level}-{level}", "--runs", str(runs), "--jobs", str(jobs),
                    "--seed", str(seed), "--profile", str(profile), "--csv", str(csv)],
                   env=env, check=True, capture_output=True, text=True)
    row = csv.read_text().splitlines()[1].split(",")
    return float(row[3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default="3-30")
    parser.add_argument("--runs", type=int, default=16)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--steps", type=int, default=6)
    parser.add_argument("--span", type=float, default=1.6, help="how far from its factor a tuned level is looked at")
    parser.add_argument("--seed", type=int, default=5000)
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "cogstorm"))
    args = parser.parse_args()
    tuning = campaign.Tuning()
    last = len(campaign.LEVELS)
    with tempfile.TemporaryDirectory(prefix="cogstorm-tune-") as scratch:
        folder = Path(scratch) / "data"
        for level in Levels(args.levels):
            wanted = Wanted(level, last)
            start = math.log(tuning.get(str(level), 1.0))
            # A level tuned before is looked for near its factor; a new one over the whole range.
            width = math.log(args.span) if str(level) in tuning else math.log(6.0)
            lo, hi = max(math.log(0.25), start - width), start + width
            tried = {}

            def Rate(x):
                t = dict(tuning)
                t[str(level)] = round(math.exp(x), 3)
                TunedContent(folder, t)
                tried[round(math.exp(x), 3)] = WinRate(args.binary, level, args.runs, args.jobs, folder, args.seed)
                return tried[round(math.exp(x), 3)]

            # The strongest enemies the budget player still beats often enough, by halving the range.
            if Rate(start) >= wanted:
                lo = start
            else:
                hi = start
            for _ in range(args.steps):
                mid = (lo + hi) / 2
                if Rate(mid) >= wanted:
                    lo = mid
                else:
                    hi = mid
            factor = round(math.exp(lo), 3)
            if factor not in tried:
                Rate(lo)
            tuning[str(level)] = factor
            print(f"level {level:2}: factor {factor:5.3f}, win {100 * tried[factor]:3.0f}% "
                  f"(wanted {100 * wanted:3.0f}%)", flush=True)
            campaign.TUNING_FILE.write_text(
                json.dumps({k: tuning[k] for k in sorted(tuning, key=int)}, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
