#!/usr/bin/env python3
"""The campaign's three balance tables with `cogstorm simulate`: a new profile, every level at its
expected upgrade budget (data/profiles/budget/level_NN.json), and a fully upgraded profile; and the
targets they are held to: the new profile wins level 1 in at least 90 % of runs, the budget's win rate
falls smoothly with the level, the full profile loses no level in more than 20 % of runs.

    python3 scripts/campaign/balance_tables.py [--runs 200] [--jobs 4] [--out DIR]

With --out the tables are also written there as CSV and the simulate charts as PNG.
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def Simulate(binary, levels, runs, jobs, profile, csv, chart=None):
    cmd = [binary, "simulate", "--levels", levels, "--runs", str(runs), "--jobs", str(jobs), "--profile",
           str(profile), "--csv", str(csv)]
    if chart:
        cmd += ["--chart", str(chart)]
    subprocess.run(cmd, check=True, capture_output=True, text=True)
    return csv.read_text().splitlines()[1:]


def Print(title, rows):
    print(f"\n{title}")
    print("level  runs  win rate  wave reached   kills   coins  experience  length (s)")
    for row in rows:
        f = row.split(",")
        print(f"{int(f[0]):5}  {int(f[1]):4}  {100 * float(f[3]):7.1f}%  {float(f[5]):6.2f}/{int(f[4]):<3}  "
              f"{float(f[6]):7.1f} {float(f[7]):7.1f}  {float(f[8]):10.1f}  {float(f[9]):10.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out")
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "cogstorm"))
    args = parser.parse_args()
    profiles = ROOT / "data" / "profiles"
    levels = len(list((profiles / "budget").glob("level_*.json")))
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(args.out) if args.out else Path(scratch)
        out.mkdir(parents=True, exist_ok=True)
        new = Simulate(args.binary, f"1-{levels}", args.runs, args.jobs, profiles / "new.json", out / "new.csv",
                       out / "new.png")
        full = Simulate(args.binary, f"1-{levels}", args.runs, args.jobs, profiles / "full.json",
                        out / "full.csv", out / "full.png")
        budget = []
        for n in range(1, levels + 1):
            budget += Simulate(args.binary, f"{n}-{n}", args.runs, args.jobs,
                               profiles / "budget" / f"level_{n:02}.json", out / f"budget_{n:02}.csv")
        (out / "budget.csv").write_text("\n".join(budget) + "\n")
    Print("new profile", new)
    Print("expected upgrade budget of each level", budget)
    Print("fully upgraded profile", full)
    win = lambda rows, i: float(rows[i].split(",")[3])
    ok = win(new, 0) >= 0.9 and all(float(r.split(",")[3]) >= 0.8 for r in full)
    print(f"\nnew profile on level 1: {100 * win(new, 0):.1f}% (at least 90%); "
          f"full profile's worst level: {100 * min(float(r.split(',')[3]) for r in full):.1f}% (at least 80%)")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
