#!/usr/bin/env python3
"""Writes data/profiles/budget/level_NN.json: the upgrades a player can have bought when they first
reach level NN, from what the earlier levels pay. `cogstorm simulate --levels NN --profile` with that
file plays the level as that player.

    python3 scripts/campaign/budget.py           # rewrite the files
    python3 scripts/campaign/budget.py --check   # fail when they differ from what it would write
    python3 scripts/campaign/budget.py --table   # the derivation, level by level

The derivation, with T the waves of a level and L its index from 0 (the game's own end-of-battle rules):

  * A won battle pays 8 (T + 1) (L + 1)^1.1 coins and 15 (T + 1) (L + 1)^1.1 experience; a battle lost
    in wave w (from 0) pays for w + 1 waves instead of T + 1 (8 and 15 per wave, times (L + 1)^1.1).
  * The player reaching level NN has won each earlier level once and, on the way, lost each of them
    once halfway (a lost battle in its middle wave): a player who never lost is ahead of this budget,
    one who lost more has earned more from the losses and is about even.
  * Experience raises the player level every 180 (the experience table's step past its end); each
    level reached pays 5 diamonds. Diamonds buy the three stat upgrades, the cheapest first, at
    20 + 10 x the stat's level (the stat rows' price rule; the rows' prices are not shipped yet, these
    are the figures this budget assumes).
  * Coins buy weapon levels at the catalogue's price, 100 x 1.2^(level - 1) from level 2 on, always
    the cheapest next level among the weapons the player has fought with: the new player's deck and
    every weapon on the boards of the earlier levels. Parts are taken to come with the packets.
  * Nothing goes past level 10, the fully upgraded profile.
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "profiles" / "budget"
MAX_LEVEL = 10
XP_PER_PLAYER_LEVEL = 180
DIAMONDS_PER_PLAYER_LEVEL = 5
STAT_PRICE_BASE, STAT_PRICE_STEP = 20, 10
WEAPON_PRICE_BASE = 100


def Round(x):
    return int(round(x))  # halves to even, as the game rounds


def Pay(per_wave, waves_paid, level_index):
    return Round(per_wave * waves_paid * (level_index + 1) ** 1.1)


def WeaponPrice(level):
    return WEAPON_PRICE_BASE if level < 2 else math.ceil(1.2 ** (level - 1) * WEAPON_PRICE_BASE)


def Budgets():
    boards = json.loads((ROOT / "data" / "boards.json").read_text())
    levels = json.loads((ROOT / "data" / "levels" / "map.json").read_text())["waveDatas"]
    deck = json.loads((ROOT / "data" / "weapons.json").read_text())["defaultUnlocked"]
    layouts = {l["name"]: l for l in boards["layouts"]}
    board_of = {e["level"]: layouts[e["layout"]] for e in boards["levels"]}
    coins = xp = 0
    out = []
    for n in range(len(levels)):
        # What levels 0 .. n-1 paid: a win and a halfway loss each.
        coins = xp = 0
        met = list(deck)
        for l in range(n):
            t = len(levels[l]["waves"])
            half = t // 2 + 1
            coins += Pay(8, t + 1, l) + Pay(8, half, l)
            xp += Pay(15, t + 1, l) + Pay(15, half, l)
            for c in board_of[l]["cells"]:
                w = c.get("spawnWeaponType")
                if w and w not in met:
                    met.append(w)
        player_level = min(100, xp // XP_PER_PLAYER_LEVEL + 1)
        diamonds = DIAMONDS_PER_PLAYER_LEVEL * (player_level - 1)
        stats = {"health": 1, "armor": 1, "attack": 1}
        while True:
            name = min(stats, key=lambda s: (stats[s], ["health", "attack", "armor"].index(s)))
            price = STAT_PRICE_BASE + STAT_PRICE_STEP * stats[name]
            if stats[name] >= MAX_LEVEL or price > diamonds:
                break
            diamonds -= price
            stats[name] += 1
        weapons = {w: 1 for w in met}
        left = coins
        while True:
            name = min(weapons, key=lambda w: (weapons[w], met.index(w)))
            price = WeaponPrice(weapons[name])
            if weapons[name] >= MAX_LEVEL or price > left:
                break
            left -= price
            weapons[name] += 1
        out.append({
            "level": n + 1, "coins": coins, "xp": xp, "profile": {
                "playerLevel": player_level,
                "stats": stats,
                "weapons": {w: v for w, v in weapons.items() if v > 1},
                "perks": {},
            }})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args()
    budgets = Budgets()
    if args.table:
        print("level  coins earned  experience  player level  health armor attack  weapons")
        for b in budgets:
            p = b["profile"]
            s = p["stats"]
            w = " ".join(f"{k}{v}" for k, v in p["weapons"].items())
            print(f"{b['level']:5}  {b['coins']:12}  {b['xp']:10}  {p['playerLevel']:12}  "
                  f"{s['health']:6} {s['armor']:5} {s['attack']:6}  {w}")
        return 0
    stale = []
    for b in budgets:
        path = OUT / f"level_{b['level']:02}.json"
        text = json.dumps(b["profile"], indent=2) + "\n"
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    for p in stale:
        print(f"{p.relative_to(ROOT)} differs from what scripts/campaign/budget.py writes")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
