#!/usr/bin/env python3
"""Writes the campaign: data/boards.json (the boards and which level plays on which), the levels of
data/levels/map.json (each level's waves; the maps' kill thresholds) and the content fuzzer's seeds of
both. The maps' looks, scenery and strength stay as they stand in map.json; this script only replaces
`waveDatas` and `killsForPowerUps`.

    python3 scripts/campaign/campaign.py            # rewrite both files
    python3 scripts/campaign/campaign.py --check    # fail when the files differ from what it would write
    python3 scripts/campaign/campaign.py --table    # print the level table for review

Everything a designer tunes stands in the tables below: BOARDS (one picture per board), CHAPTERS and
LEVELS (board, chapter and the strength of every level) and the wave recipe in `LevelWaves`.
Standard library only.
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BOARDS_FILE = ROOT / "data" / "boards.json"
MAP_FILE = ROOT / "data" / "levels" / "map.json"
FUZZ_SEEDS = ROOT / "fuzz" / "corpus" / "content"

# ----------------------------------------------------------------------------------------------- boards
#
# One picture per board, row 0 at the top, cells separated by blanks:
#   .        a free cell               #        no cell at all
#   M        a motor                   W:Type   a fixed weapon gear (Bullet, Arrow, ...)
#   P:Type   a fixed perk gear         N:4      a fixed number gear (1, 2, 4, 8 or 16)
#   1 2 3    a free cell behind lock 1, 2 or 3 (the prices follow the picture, in lock order)
# A lock's stored key is the board's name without blanks and its cells' ids: "Mill.a4-b4". Those keys
# are in players' profiles: never rename a board or move a lock that has shipped.
BOARDS = {
    "Workbench": ([
        "P:Health W:Arrow  .",
        ".        M        W:Bullet",
        ".        .        1",
    ], [30]),
    "Toolshed": ([
        "P:Health W:Arrow  .        1",
        ".        M        W:Bullet N:1",
        ".        .        .        .",
    ], [35]),
    "Waterwheel": ([
        "1 .       .   .",
        ". M       .   .",
        ". W:Arrow N:2 2",
        ". .       .   2",
    ], [40, 65]),
    "Mill": ([
        "1 .  .        .",
        ". M  W:Bullet .",
        ". .  M        P:Coins",
        "2 2  .        .",
    ], [45, 75]),
    "Foundry": ([
        ".   .  .       .  1",
        ".   M  W:Knife .  .",
        ".   .  .       M  N:2",
        "2   2  .       .  .",
    ], [50, 80]),
    "Smithy": ([
        "1  .  .        .  .",
        ".  .  .        M  P:Health",
        ".  M  W:Bullet .  .",
        ".  .  N:4      2  2",
    ], [55, 90]),
    "Clocktower": ([
        ".   .  .       .  1",
        ".   M  W:Darts M  .",
        "N:4 .  .       .  .",
        ".   .  M       P:Armor .",
        "2   .  .       3  3",
    ], [60, 60, 110]),
    "Boiler Room": ([
        "#  .       .       .       1",
        ".  .       M       W:Kunai .",
        ".  .       .       N:4     .",
        ".  M       W:Stone .       M",
        "2  .       .       3       3",
    ], [70, 70, 120]),
    "Gearworks": ([
        "N:8 .          .       1       1",
        ".   .          M       .       .",
        ".   .          W:Spear .       .",
        "M   P:Speedup  .       W:Stone M",
        ".   .          2       .       .",
    ], [130, 80]),
    "Powerhouse": ([
        "1   .  .           .  .",
        ".   M  W:Boomerang M  2",
        "N:8 .  .           .  2",
        ".   M  P:Health    M  .",
        "3   .  .           .  .",
    ], [90, 150, 90]),
    "Engine Hall": ([
        "#  .  .         .  #",
        ".  M  W:IceBall M  .",
        "1  .  N:4       .  2",
        ".  M  .         M  .",
        "3  3  W:Spear   .  .",
    ], [100, 100, 160]),
    "Great Engine": ([
        "1  .   .        .  .",
        ".  .   M        .  P:Armor",
        "M  N:4 W:Rocket .  M",
        ".  .   M        .  .",
        "2  2   .        .  3",
    ], [110, 180, 110]),
    # Boards of the later chapters: more weapons driven at once, number gears that speed a group up,
    # and perks in the groups so they are charged too.
    "Pump House": ([
        "1        .        .   .",
        "W:Arrow  M        W:Bullet .",
        ".        .        N:1 .",
        ".        .        .   2",
    ], [45, 70]),
    "Sawmill": ([
        ".   .         .       .  1",
        ".   M         W:Knife .  .",
        ".   W:Bullet  N:2     M  .",
        "2   .         .       .  .",
    ], [55, 85]),
    "Bellows": ([
        "1  .        .      .         .",
        ".  M        W:Stone M        .",
        ".  W:Arrow  .      P:Health  .",
        ".  .        .      .         2",
    ], [60, 95]),
    "Windmill": ([
        ".   .         1        .  .",
        ".   M         W:Bullet M  .",
        "N:2 W:Arrow   .        W:Knife .",
        ".   .         M        .  .",
        "2   .         .        .  3",
    ], [70, 70, 120]),
    "Crane Yard": ([
        "1   .          .         .  .",
        ".   M          W:Darts   .  .",
        ".   W:Bullet   N:4       M  .",
        ".   .          P:Health  W:Stone .",
        "2   2          .         .  .",
    ], [80, 130]),
    "Steam Hall": ([
        ".   .           .        .  1",
        ".   M           W:Kunai  M  .",
        "N:4 W:Arrow     .        W:Bullet .",
        ".   .           M        P:Armor .",
        "2   .           .        .  3",
    ], [80, 80, 140]),
    "Press Shop": ([
        "1   .          .           .          .",
        ".   M          W:Boomerang M          .",
        ".   N:4        .           W:Knife    .",
        ".   M          P:DamageBoost M        .",
        "2   .          .           .          3",
    ], [90, 150, 90]),
    "Rolling Mill": ([
        ".   .          1           .          .",
        ".   M          W:Spear     M          .",
        "N:8 W:Bullet   .           W:Stone    .",
        ".   M          P:Health    M          .",
        "2   .          .           .          3",
    ], [100, 100, 160]),
    "Turbine Room": ([
        "1   .           .           .          .",
        ".   M           W:IceBall   M          .",
        ".   W:Arrow     N:4         W:Bullet   .",
        ".   M           P:AttackSpeed .        .",
        "2   .           .           .          3",
    ], [100, 100, 170]),
    "Flywheel": ([
        ".   .           .           .          1",
        ".   M           W:Harpoon   M          .",
        "N:8 W:Knife     .           W:Darts    .",
        ".   M           P:Armor     M          .",
        "2   .           .           .          3",
    ], [110, 110, 180]),
    "Pendulum Works": ([
        "1   .           .           .          .",
        ".   M           W:Javeline  M          .",
        ".   W:Bullet    N:8         W:Kunai    .",
        ".   M           P:DamageBoost M        .",
        "2   .           .           .          3",
    ], [120, 120, 120]),
    "Drill Rig": ([
        ".   .           1           .          .",
        ".   M           W:SawBlade  M          .",
        "N:4 W:Stone     .           W:Boomerang N:4",
        ".   M           P:Health    M          .",
        "2   .           .           .          3",
    ], [130, 130, 200]),
    "Lift Shaft": ([
        "1   .           .           .          .",
        ".   M           W:Rocket    M          .",
        ".   W:Spear     N:8         W:IceBall  .",
        ".   M           P:AttackSpeed M        .",
        "2   .           .           .          3",
    ], [140, 140, 220]),
    "Canal Lock": ([
        ".   .           .           .          1",
        ".   M           W:Torpedo   M          .",
        "N:8 W:Harpoon   .           W:Bullet   .",
        ".   M           P:Armor     M          .",
        "2   .           .           .          3",
    ], [150, 150, 230]),
    "Forge Heart": ([
        "1   .           .           .          .",
        ".   M           W:Moltovo   M          .",
        ".   W:Javeline  N:8         W:SawBlade .",
        ".   M           P:DamageBoost M        .",
        "2   .           .           .          3",
    ], [160, 160, 160]),
    "Iron Bridge": ([
        ".   .           1           .          .",
        ".   M           W:TNT       M          .",
        "N:8 W:Spear     .           W:Sword    N:4",
        ".   M           P:Health    M          .",
        "2   .           .           .          3",
    ], [170, 170, 250]),
    "Signal Box": ([
        "1   .           .           .          .",
        ".   M           W:SpikeBall M          .",
        ".   W:Thrower   N:16        W:IceBall  .",
        ".   M           P:AttackSpeed M        .",
        "2   .           .           .          3",
    ], [180, 180, 260]),
    "Grand Gearbox": ([
        ".   .           .           .          1",
        ".   M           W:Nuke      M          .",
        "N:8 W:Rocket    .           W:Torpedo  N:8",
        ".   M           P:DamageBoost M        .",
        "2   .           .           .          3",
    ], [200, 200, 300]),
}

# ---------------------------------------------------------------------------------------------- chapters
#
# The first four levels tour the four maps once (the game gives level n < number of maps the map n);
# from the fifth level on, each chapter stays on one map and ends on a boss. The map of every level past
# the first four is the start-up screen's overflow table, which this script prints with --table.
CHAPTERS = [
    # (first level index, last level index, map index, the boss of the chapter's last level)
    (0, 3, None, None),  # the tour of the maps: no boss yet
    (4, 10, 0, "BossMelee"),
    (11, 17, 1, "BossArcher"),
    (18, 23, 2, "MegaBoss"),
    (24, 29, 3, "MegaBossArcher"),
]

# ------------------------------------------------------------------------------------------------ levels
#
# One row per level: its board and its strength, the enemies' health and attack in percent of their
# records once the map's own strength is in (the wave buffs are worked out from it, so a level plays
# as strong as written whichever map it is on). The first two levels are written out whole below.
LEVELS = [
    # index, board, health %, attack %
    (0, "Workbench", None, None),
    (1, "Toolshed", None, None),
    (2, "Mill", 135, 125),
    (3, "Waterwheel", 145, 130),
    (4, "Pump House", 150, 135),
    (5, "Bellows", 160, 140),
    (6, "Foundry", 170, 145),
    (7, "Smithy", 180, 150),
    (8, "Sawmill", 190, 155),
    (9, "Windmill", 200, 160),
    (10, "Engine Hall", 215, 165),
    (11, "Gearworks", 230, 170),
    (12, "Boiler Room", 245, 175),
    (13, "Steam Hall", 260, 180),
    (14, "Press Shop", 280, 185),
    (15, "Powerhouse", 300, 190),
    (16, "Clocktower", 320, 195),
    (17, "Rolling Mill", 345, 200),
    (18, "Grand Gearbox", 370, 205),
    (19, "Great Engine", 395, 210),
    (20, "Turbine Room", 420, 215),
    (21, "Signal Box", 450, 220),
    (22, "Iron Bridge", 480, 225),
    (23, "Flywheel", 510, 230),
    (24, "Drill Rig", 545, 235),
    (25, "Canal Lock", 580, 240),
    (26, "Lift Shaft", 620, 245),
    (27, "Forge Heart", 660, 250),
    (28, "Crane Yard", 700, 255),
    (29, "Pendulum Works", 750, 260),
]

# The first two levels as they were tuned by hand: a new player learns on them, and the tests that fight
# their first waves take their figures from here. Per wave: buffs (attack, health, walk), gear rule,
# affordable flag, hut, spawn pause, and the sub-waves as lists of (enemy, count).
FIRST_LEVELS = {
    0: [
        (100, 100, 100, "WeaponMix", True, False, 2.2, [[("Melee", 2)]]),
        (104, 104, 100, "Mix", True, False, 2.15, [[("Melee", 2)], [("Melee", 1)]]),
        (108, 108, 100, "Mix", False, False, 2.1, [[("Melee", 2)], [("Shooter", 1)]]),
        (112, 112, 100, "WeaponRare", False, True, 2.05, [[("Melee", 3)]]),
        (116, 116, 100, "Mix", False, False, 2.0, [[("Melee", 3)], [("Shooter", 1)]]),
        (120, 120, 100, "Mix", False, False, 1.95, [[("Melee", 4)]]),
        (124, 124, 100, "WeaponMix", False, True, 1.9, [[("Melee", 3)], [("Shooter", 1), ("Melee", 1)]]),
        (128, 128, 100, "WeaponRare", False, False, 1.85, [[("Melee", 4)], [("Shooter", 1), ("Melee", 1)]]),
        (132, 132, 100, "Mix", False, False, 1.8, [[("Melee", 4), ("Shooter", 1)]]),
        (136, 136, 100, "Mix", False, False, 1.75, [[("Melee", 3), ("Shooter", 1)], [("MeleeMid", 1)]]),
    ],
    1: [
        (112, 112, 102, "WeaponMix", True, False, 2.12, [[("Melee", 3)]]),
        (116, 116, 102, "Mix", True, False, 2.07, [[("Melee", 3)], [("Shooter", 1), ("Melee", 1)]]),
        (120, 120, 102, "Mix", False, False, 2.02, [[("Melee", 4)], [("Shooter", 1)]]),
        (124, 124, 102, "WeaponRare", False, True, 1.97, [[("Melee", 4), ("Shooter", 1)]]),
        (128, 128, 102, "Mix", False, False, 1.92, [[("Melee", 4)], [("Shooter", 1)]]),
        (132, 132, 102, "Mix", False, False, 1.87, [[("Melee", 3), ("Shooter", 1)], [("MeleeMid", 1)]]),
    ],
}

# Kill thresholds of the powerup offers per map: a later map's battles are longer, so its offers
# come further apart.
KILLS_FOR_POWERUPS = [
    [8, 20, 36, 56, 80, 110, 145],
    [10, 24, 42, 64, 90, 120, 155],
    [12, 28, 48, 72, 100, 132, 170],
    [14, 32, 54, 80, 110, 145, 185],
]

BOSSES = {"BossMelee", "BossArcher", "MegaBoss", "MegaBossArcher"}

# Per level (numbered from 1), the factor on its enemies' health (and its square root on their attack)
# that the balance runs found: a board that fires harder than the curve expects gets stronger enemies.
TUNING_FILE = Path(__file__).resolve().parent / "tuning.json"


def Tuning():
    return json.loads(TUNING_FILE.read_text()) if TUNING_FILE.exists() else {}


def ChapterOf(level):
    for first, last, map_index, boss in CHAPTERS:
        if first <= level <= last:
            return first, last, map_index, boss
    raise ValueError(f"level {level} is in no chapter")


def MapOf(level, map_count):
    if level < map_count:
        return level
    return ChapterOf(level)[2]


def Wave(attack, health, walk, rule, affordable, hut, rate, subs, coin=100):
    return {
        "WavesData": [{"EnemyCounts": [{"enemyType": t, "count": c} for t, c in sub]} for sub in subs],
        "AttackBuff": attack,
        "HealthBuff": health,
        "WalkSpeedBuff": walk,
        "CoinBuff": coin,
        "GearTypeSelection": rule,
        "AffordableCheck": affordable,
        "SpawnHut": hut,
        "SpawnRate": round(rate, 2),
    }


def GearRule(level, w, waves):
    """Which offer the shop rolls before wave w: weapons at the start and every third wave, so the
    board keeps getting guns; a rare weapon before the boss and now and then; the weighted mix between."""
    if w == 0 or w % 3 == 0:
        rule = "WeaponMix"
    else:
        rule = "Mix"
    if w == waves - 1 or (w % 5 == 4 and level >= 4):
        rule = "WeaponRare"
    # Early on the shop offers what the player can pay for; later a dear rare gear may be worth saving for.
    affordable = w < 2 or level < 8 or rule != "WeaponRare"
    return rule, affordable


def LevelWaves(level, map_buff):
    """The waves of a generated level: its enemies grow in number and kind from wave to wave and from
    level to level, the buffs rise within the level, the pause between spawns shortens."""
    _, health, attack = [row for row in LEVELS if row[0] == level][0][1:]
    # The balance runs' correction for the level's board (scripts/campaign/tune.py).
    factor = Tuning().get(str(level + 1), 1.0)
    health, attack = health * factor, attack * math.sqrt(factor)
    first, last, _, boss = ChapterOf(level)
    chapter_end = level == last
    waves = min(12, 7 + level // 5)
    t = (level - 2) / 27.0  # 0 on the first generated level, 1 on the last
    out = []
    for w in range(waves):
        u = w / (waves - 1)  # 0 at the first wave, 1 at the last
        # Strength rises by a quarter from the first wave of a level to its last.
        h = health * (0.85 + 0.3 * u)
        a = attack * (0.9 + 0.2 * u)
        health_buff = round(h * 100 / map_buff["Health"])
        attack_buff = round(a * 100 / map_buff["Attack"])
        walk = 100 + min(20, level)
        rate = max(0.6, 2.0 - 0.035 * level - 0.06 * w)
        melee = 2 + level // 5 + w // 2
        subs = [[("Melee", melee)]]
        if w >= 1:
            second = [("Shooter", 1 + (w + level) // 8)]
            if level >= 2 and w >= 2:
                second.append(("MeleeMid", 1 + (level + w) // 12))
            subs.append(second)
        if level >= 4 and w >= 4:
            third = []
            if level >= 6:
                third.append(("FlyingTroop", 1 + level // 12))
            third.append(("ShooterMid", 1 + (level + w) // 16))
            subs.append(third)
        hut = w >= 2 and (w % 4 == 2)
        if w == waves - 1:
            final = [("MeleeMid", 1 + level // 10)]
            if chapter_end and boss:
                final.insert(0, (boss, 1))
            elif level >= 5 and level % 3 == 2:
                final.insert(0, ("BossMelee" if level % 2 == 0 else "BossArcher", 1))
            subs.append(final)
        rule, affordable = GearRule(level, w, waves)
        out.append(Wave(attack_buff, health_buff, walk, rule, affordable, hut, rate, subs))
    return out


def BuildLevels(map_doc):
    map_count = len(map_doc["mapArray"])
    buffs = map_doc["mapBuffData"]["buffs"]
    levels = []
    for level, _, _, _ in LEVELS:
        if level in FIRST_LEVELS:
            waves = [Wave(*row) for row in FIRST_LEVELS[level]]
        else:
            waves = LevelWaves(level, buffs[MapOf(level, map_count)])
        levels.append({"waves": waves})
    return levels


# ----------------------------------------------------------------------------------------------- writing

def CellId(column, row):
    return f"{chr(ord('a') + column)}{row + 1}"


def BuildBoard(name, picture, prices):
    rows = [line.split() for line in picture]
    columns = len(rows[0])
    if any(len(r) != columns for r in rows):
        raise ValueError(f"{name}: rows of different lengths")
    cells, locks = [], {}
    for r, line in enumerate(rows):
        for c, token in enumerate(line):
            if token == "#":
                continue
            cell = {"id": CellId(c, r), "column": c, "row": r}
            if token == "M":
                cell["spawnMotorGear"] = True
            elif token[:2] in ("W:", "P:", "N:"):
                kind, value = token.split(":")
                cell["spawnGearOnStart"] = True
                if kind == "W":
                    cell.update(spawnGearType="Weapon", spawnWeaponType=value)
                elif kind == "P":
                    cell.update(spawnGearType="Perk", spawnPerkType=value)
                else:
                    cell.update(spawnGearType="Number", spawnNumberLevel=int(value))
            elif token.isdigit():
                locks.setdefault(int(token), []).append(cell["id"])
            elif token != ".":
                raise ValueError(f"{name}: unknown cell {token!r}")
            cells.append(cell)
    if sorted(locks) != list(range(1, len(prices) + 1)):
        raise ValueError(f"{name}: locks {sorted(locks)} but {len(prices)} prices")
    key = name.replace(" ", "")
    lockers = [{"lockerIndex": f"{key}.{'-'.join(locks[i])}", "price": prices[i - 1], "cells": locks[i]}
               for i in sorted(locks)]
    return {"name": name, "columns": columns, "rows": len(rows), "cells": cells, "lockers": lockers}


def BoardsText():
    used = [row[1] for row in LEVELS]
    if len(set(used)) != len(used):
        raise ValueError("a board is used by two levels")
    # The boards in the order their levels play them; a board no level plays is not shipped.
    layouts = [BuildBoard(name, *BOARDS[name]) for name in used]
    lines = ['{', '  "layouts": [']
    for i, l in enumerate(layouts):
        lines.append('    {')
        lines.append(f'      "name": {json.dumps(l["name"])},')
        lines.append(f'      "columns": {l["columns"]},')
        lines.append(f'      "rows": {l["rows"]},')
        lines.append('      "cells": [')
        cell_lines = [f'        {json.dumps(c)}' for c in l["cells"]]
        lines.append(",\n".join(cell_lines))
        lines.append('      ],')
        lines.append('      "lockers": [')
        lines.append(",\n".join(f'        {json.dumps(k)}' for k in l["lockers"]))
        lines.append('      ]')
        lines.append('    }' + (',' if i + 1 < len(layouts) else ''))
    lines.append('  ],')
    lines.append('  "levels": [')
    lines.append(",\n".join(f'    {json.dumps({"level": row[0], "layout": row[1]})}' for row in LEVELS))
    lines.append('  ]')
    lines.append('}')
    return "\n".join(lines) + "\n"


def Dump(value, indent=0):
    """JSON with every record or list that fits on a line on one line (a sub-wave, a look, a buff), so
    that a level reads as a column of waves."""
    pad = "  " * indent
    flat = json.dumps(value)
    if not isinstance(value, (dict, list)) or len(flat) + len(pad) <= 104:
        return flat
    if isinstance(value, dict):
        items = [f'{pad}  {json.dumps(k)}: {Dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + f"\n{pad}}}"
    items = [f"{pad}  {Dump(x, indent + 1)}" for x in value]
    return "[\n" + ",\n".join(items) + f"\n{pad}]"


def MapText(map_doc):
    doc = dict(map_doc)
    for m, entry in enumerate(doc["mapArray"]):
        entry["killsForPowerUps"] = KILLS_FOR_POWERUPS[m]
    doc["waveDatas"] = BuildLevels(map_doc)
    return Dump(doc) + "\n"


def OverflowTable(map_count):
    return [MapOf(level, map_count) for level, *_ in LEVELS if level >= map_count]


def PrintTable(map_doc):
    map_count = len(map_doc["mapArray"])
    print("level  board            map  waves  enemies  bosses  huts")
    for level, board, *_ in LEVELS:
        waves = json.loads(MapText(map_doc))["waveDatas"][level]["waves"]
        enemies = sum(e["count"] for w in waves for s in w["WavesData"] for e in s["EnemyCounts"])
        bosses = sum(e["count"] for w in waves for s in w["WavesData"] for e in s["EnemyCounts"]
                     if e["enemyType"] in BOSSES)
        huts = sum(1 for w in waves if w["SpawnHut"])
        print(f"{level + 1:5}  {board:15}  {MapOf(level, map_count):3}  {len(waves):5}  {enemies:7}  "
              f"{bosses:6}  {huts:4}")
    print("overflow table (levels past the maps):", OverflowTable(map_count))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args()
    map_doc = json.loads(MAP_FILE.read_text(encoding="utf-8"))
    if args.table:
        PrintTable(map_doc)
        return 0
    boards, levels = BoardsText(), MapText(map_doc)
    # The content fuzzer's seeds are the shipped files, each behind the digit of its kind.
    texts = {BOARDS_FILE: boards, MAP_FILE: levels, FUZZ_SEEDS / "6_boards.json": "6" + boards,
             FUZZ_SEEDS / "4_map.json": "4" + levels}
    if args.check:
        stale = [p for p, t in texts.items() if p.read_text(encoding="utf-8") != t]
        for p in stale:
            print(f"{p.relative_to(ROOT)} differs from what scripts/campaign/campaign.py writes")
        return 1 if stale else 0
    for p, t in texts.items():
        p.write_text(t, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
