#!/usr/bin/env python3
"""Generates the game database document from the designers' tables below.

data/GameDatabase.json is the source of truth; this script is how its bulk was first laid out
(levels, boards, enemies). Re-run it only to rebuild the whole document:

    python3 tools/gen_database.py | build/<dir>/dbtool format - -o data/GameDatabase.json

Board legend (top row first): "." plain, "#" blocking, "b"/"B"/"X" breakable with 1/2/3 health,
"o" hole, "P" "C" "D" "H" "E" a designed Pizza/Chips/Donut/HotDog/Energy card.
"""
import json
import random
import sys

KINDS = ["Pizza", "Chips", "Donut", "HotDog", "Energy"]
CARD_LETTERS = {"P": 0, "C": 1, "D": 2, "H": 3, "E": 4}

DESERT, OFFICE, STATION = 0, 1, 2

LAYOUTS = {
    "open": [
        ".......",
        ".......",
        ".......",
        ".......",
        ".......",
    ],
    # First board of the game: fully designed, the only chain is the three pizzas at the bottom.
    "first_chain": None,  # filled by designed_tutorial_board()
    # Four donuts in an L: the first chain long enough to leave a finisher power-up.
    "finisher_lesson": [
        ".......",
        ".......",
        "..D....",
        "..D....",
        "..DD...",
    ],
    "hotdog_stand": [
        ".......",
        ".......",
        ".......",
        ".H.H...",
        "..H....",
    ],
    "pillars": [
        ".......",
        ".#...#.",
        ".#...#.",
        ".......",
        ".......",
    ],
    "crates": [
        ".......",
        ".......",
        "b.b.b.b",
        ".......",
        ".......",
    ],
    "pothole": [
        ".......",
        ".......",
        "..ooo..",
        "...o...",
        ".......",
    ],
    # Vault levels early on: a diamond of energy drinks, one long diagonal chain.
    "jackpot": [
        "...E...",
        "..E.E..",
        ".E...E.",
        "..E.E..",
        "...E...",
    ],
    "showdown": [
        "b.....b",
        ".......",
        "..#.#..",
        ".......",
        "b.....b",
    ],
    "desks": [
        ".......",
        ".##.##.",
        ".......",
        ".##.##.",
        ".......",
    ],
    "cubicles": [
        ".......",
        ".B.B.B.",
        ".......",
        ".B.B.B.",
        ".......",
    ],
    "corridor": [
        "......",
        "......",
        "#....#",
        "......",
        "......",
    ],
    "boardroom": [
        "#.....#",
        ".......",
        "..B.B..",
        ".......",
        ".......",
    ],
    "rails": [
        "..o.o..",
        "..o.o..",
        "..o.o..",
        ".......",
        ".......",
    ],
    "platform": [
        ".......",
        "#.....#",
        "..X.X..",
        ".......",
        "X.....X",
    ],
    "concourse": [
        ".......",
        ".......",
        ".#...#.",
        ".......",
        "..bbb..",
        ".......",
    ],
    "last_train": [
        "#.....#",
        ".X...X.",
        "...o...",
        ".B...B.",
        ".......",
    ],
}


def chains(grid):
    """Sizes of the groups of equal designed cards joined in the eight directions."""
    rows, cols = len(grid), len(grid[0])
    seen, sizes = set(), []
    for r in range(rows):
        for c in range(cols):
            if (r, c) in seen or grid[r][c] not in CARD_LETTERS:
                continue
            stack, size = [(r, c)], 0
            seen.add((r, c))
            while stack:
                y, x = stack.pop()
                size += 1
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        ny, nx = y + dy, x + dx
                        if 0 <= ny < rows and 0 <= nx < cols and (ny, nx) not in seen \
                                and grid[ny][nx] == grid[r][c]:
                            seen.add((ny, nx))
                            stack.append((ny, nx))
            sizes.append(size)
    return sizes


def designed_tutorial_board():
    """A full 7 x 5 board whose only chain is three pizzas in the bottom row."""
    rng = random.Random(2024)
    letters = "CDHE"
    while True:
        grid = [[rng.choice(letters) for _ in range(7)] for _ in range(5)]
        grid[4][1] = grid[4][2] = grid[4][3] = "P"
        if sorted(chains(grid))[-1] == 3 and sorted(chains(grid))[-2] <= 2:
            return ["".join(row) for row in grid]


def tiles(name, rows):
    cells = []
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            index = r * len(line) + c
            if ch in CARD_LETTERS:
                cells.append({"index": index, "type": 1, "variation": CARD_LETTERS[ch], "Health": 1})
                continue
            variation, health = {".": (0, 1), "#": (1, 1), "b": (2, 1), "B": (2, 2), "X": (2, 3),
                                 "o": (3, 1)}[ch]
            cells.append({"index": index, "type": 0, "variation": variation, "Health": health})
    return {"Name": name, "rows": len(rows), "cols": len(rows[0]), "variables": cells, "ComboItems": []}


# One run per environment: 14 levels, Upgrade and Vault stops spread through it, a boss halfway
# and at the end. (type, board, enemy count)
RUN_PLAN = [
    ("Simple", None, 3),
    ("Simple", None, 3),
    ("Upgrade", None, 3),
    ("Simple", None, 4),
    ("Vault", None, 4),
    ("Simple", None, 4),
    ("Boss", None, 4),
    ("Upgrade", None, 3),
    ("Simple", None, 4),
    ("Vault", None, 4),
    ("Simple", None, 4),
    ("Upgrade", None, 5),
    ("Vault", None, 4),
    ("Boss", None, 5),
]

RUNS = [
    {
        "env": DESERT, "title": "Desert Street",
        "boards": ["first_chain", "finisher_lesson", "open", "hotdog_stand", "jackpot", "crates", "showdown",
                   "open", "pillars", "crates", "pothole", "open", "jackpot", "showdown"],
        "normals": ["Sand Punk", "Dune Rat", "Rattler", "Tumbleweed", "Scorpion", "Cactus Jack", "Drifter",
                    "Grease Monkey"],
        "bosses": [("Big Sal", "Boss"), ("The Sheriff", "Boss")],
    },
    {
        "env": OFFICE, "title": "Office",
        "boards": ["open", "desks", "open", "cubicles", "corridor", "desks", "boardroom", "open", "cubicles",
                   "corridor", "desks", "open", "cubicles", "boardroom"],
        "normals": ["Intern", "Temp", "Copy Boy", "Accountant", "IT Guy", "Auditor", "Receptionist",
                    "Middle Manager"],
        "bosses": [("Head of HR", "Boss"), ("The CEO", "Boss")],
    },
    {
        "env": STATION, "title": "Train Station",
        "boards": ["open", "rails", "open", "platform", "rails", "concourse", "platform", "open", "platform",
                   "rails", "concourse", "open", "platform", "last_train"],
        "normals": ["Porter", "Commuter", "Busker", "Pickpocket", "Ticket Tout", "Night Guard", "Signalman",
                    "Conductor"],
        "bosses": [("Station Master", "Boss"), ("The Express", "WorldBoss")],
    },
]


def objectives(rng, level_index, boss):
    """Card objectives; none on the first two levels, more and larger ones later. Bosses get one or
    two kinds so that a kind among 0 to 3 is left for their resistance."""
    if level_index < 2:
        return []
    count = rng.choice([1, 2]) if boss else rng.choice([1, 2, 2, 3])
    kinds = rng.sample(range(5), count)
    base = 5 + min(level_index, 40) // 8 - (count - 1)
    return [{"Item": KINDS[k], "Count": base + rng.randint(0, 3)} for k in kinds]


def make_boss_vulnerable(rng, level):
    boss = level["Enemies"][-1]
    kinds = [KINDS.index(o["Item"]) for o in level["ComboItems"]]
    kinds = list(dict.fromkeys(kinds))
    others = [k for k in range(4) if k not in kinds]
    boss["ExtraDamageItemID"] = rng.choice(kinds)
    boss["ResistanceDamageItemID"] = rng.choice(others)


def enemy(name, kind="Normal"):
    return {"Name": name, "EnemyType": kind, "ExtraDamageItemID": 0, "ResistanceDamageItemID": 0}


def new_level_set(rng):
    levels = []
    used_boards = set()
    for run in RUNS:
        pick = 0
        for i, (level_type, _, count) in enumerate(RUN_PLAN):
            index = len(levels)
            boss = level_type == "Boss"
            normals = []
            for _ in range(count - (1 if boss else 0)):
                normals.append(enemy(run["normals"][pick % len(run["normals"])]))
                pick += 1
            enemies = normals
            if boss:
                name, kind = run["bosses"][0 if i < len(RUN_PLAN) - 1 else 1]
                enemies.append(enemy(name, kind))
            board = run["boards"][i]
            used_boards.add(board)
            level = {
                "Name": "%s %d" % (run["title"], i + 1),
                "AccessedSequentially": True,
                "CellFieldData": board,
                "EnvironmentId": run["env"],
                "LevelType": level_type,
                "Enemies": enemies,
                "ComboItems": objectives(rng, index, boss),
                "EnvironmentType": "Start" if i == 0 else ("End" if i == len(RUN_PLAN) - 1 else "Endless"),
            }
            if boss:
                make_boss_vulnerable(rng, level)
            levels.append(level)
    return {
        "Name": "New Levels",
        "Levels": levels,
        "Tiles": [tiles(name, rows) for name, rows in LAYOUTS.items() if name in used_boards],
    }


def old_level_set():
    """The first release's levels: six per environment, plain boards, a boss closing each street."""
    levels = []
    for run in RUNS:
        for i in range(6):
            boss = i == 5
            names = run["normals"][i % 4: i % 4 + (3 if i < 3 else 4) - (1 if boss else 0)]
            enemies = [enemy(n) for n in names]
            if boss:
                enemies.append(enemy(run["bosses"][1][0], "Boss"))
                enemies[-1]["ExtraDamageItemID"] = (run["env"] + 1) % 4
                enemies[-1]["ResistanceDamageItemID"] = (run["env"] + 3) % 4
            levels.append({
                "Name": "Classic %s %d" % (run["title"], i + 1),
                "AccessedSequentially": True,
                "CellFieldData": "open",
                "EnvironmentId": run["env"],
                "LevelType": "Boss" if boss else "Simple",
                "Enemies": enemies,
                "ComboItems": [],
                "EnvironmentType": "Start" if i == 0 else ("End" if boss else "Endless"),
            })
    return {"Name": "Classic Levels", "Levels": levels, "Tiles": [tiles("open", LAYOUTS["open"])]}


def skin(name, folder, eyes, face):
    base = "fighters/%s/" % folder
    return {"skinName": name, "torso": base + "torso", "head": base + "head", "hands": base + "hands",
            "legs": base + "legs", "eyes": eyes, "face": face}


# Fighters: (name, placement, vault placement, finishers, outfits)
# outfit: (SkinName, skin name, folder, type, price, hidden)
FIGHTERS = [
    ("Rico", (0.0, 0.0), (0.0, 0.0), [2, 6, 7], [
        ("Hoodie", "Rico Hoodie", "rico_hoodie", "Normal", 0, False),
        ("Tracksuit", "Rico Tracksuit", "rico_tracksuit", "Normal", 1500, False),
        ("Skater", "Rico Skater", "rico_skater", "Normal", 2500, False),
        ("Point Guard", "Rico Point Guard", "rico_point_guard", "Normal", 4000, False),
        ("Gold Chain", "Rico Gold Chain", "rico_gold_chain", "Special", 0, False),
        ("Street King", "Rico Street King", "rico_street_king", "Normal", 8000, True),
    ]),
    ("Pixel", (0.05, -0.05), (0.1, -0.08), [8, 9, 13], [
        ("Space Ranger", "Pixel Space Ranger", "pixel_space_ranger", "Normal", 0, False),
        ("Cat Ninja", "Pixel Cat Ninja", "pixel_cat_ninja", "Normal", 1500, False),
        ("Mecha Pilot", "Pixel Mecha Pilot", "pixel_mecha_pilot", "Normal", 3000, False),
        ("Moon Witch", "Pixel Moon Witch", "pixel_moon_witch", "Normal", 4500, False),
        ("TV Star", "TVAD", "pixel_tv_star", "Special", 0, False),
        ("Zombie Bride", "Pixel Zombie Bride", "pixel_zombie_bride", "Normal", 9000, True),
    ]),
    ("Sensei Tao", (-0.1, 0.08), (-0.12, 0.05), [10, 11, 12], [
        ("White Gi", "Tao White Gi", "tao_white_gi", "Normal", 0, False),
        ("Black Belt", "Tao Black Belt", "tao_black_belt", "Normal", 2000, False),
        ("Monk Robe", "Tao Monk Robe", "tao_monk_robe", "Normal", 3500, False),
        ("Golden Dragon", "Tao Golden Dragon", "tao_golden_dragon", "Special", 0, False),
        ("Shadow Master", "Tao Shadow Master", "tao_shadow_master", "Normal", 10000, True),
    ]),
]

ENVIRONMENTS = [
    ("Desert Street", "desert", ["Sand Punk", "Biker", "Drifter", "Mechanic"], "The Sheriff"),
    ("Office", "office", ["Intern", "Accountant", "IT Guy", "Manager"], "The CEO"),
    ("Train Station", "station", ["Porter", "Commuter", "Busker", "Ticket Tout"], "Station Master"),
]

# (name, AnimationID, HitType, finisher, effect, limb, BlockID); MyID is the index, a force variation.
STEPS = [
    ("Jab", 0, 0, False, "Punch_00", "RightFist", 0),
    ("Front Kick", 1, 1, False, "Kick_00", "RightFoot", 1),
    ("Spinning Heel", 2, 2, True, "Kick_02", "LeftFoot", 1),
    ("Cross", 3, 0, False, "Punch_01", "LeftFist", 0),
    ("Low Kick", 4, 1, False, "Kick_01", "LeftFoot", 2),
    ("Sweep", 5, 2, False, "Kick_01", "RightFoot", 2),
    ("Rising Uppercut", 6, 3, True, "Punch_02", "RightFist", 0),
    ("Super Kick", 7, 3, True, "Kick_02", "RightFoot", 1),
    ("Shadow Strike", 8, 3, True, "Punch_02", "LeftFist", 0),
    ("Phantom Dash", 9, 2, True, "Kick_02", "RightFoot", 1),
    ("Karate Chop", 10, 3, True, "Punch_02", "RightFist", 0),
    ("Tornado Kick", 11, 2, True, "Kick_02", "LeftFoot", 1),
    ("Axe Kick", 12, 3, True, "Kick_02", "RightFoot", 2),
    ("Final Blade", 13, 3, True, "Punch_02", "RightFist", 0),
]


def database():
    rng = random.Random(7)
    LAYOUTS["first_chain"] = designed_tutorial_board()
    skins = []
    fighters = []
    for fid, (name, place, vault, finishers, outfits) in enumerate(FIGHTERS):
        visuals = []
        for oid, (title, skin_name, folder, kind, price, hidden) in enumerate(outfits):
            face = [0, 1, 2, 3][(fid + oid) % 4]
            eyes = 4 + (fid * 2 + oid) % 4
            skins.append(skin(skin_name, folder, eyes, face))
            visuals.append({
                "OutfitId": oid, "SkinName": title,
                "IsUnlocked": fid == 0 and oid == 0, "IsViewed": fid == 0 and oid == 0, "IsHidden": hidden,
                "Price": price, "OutfitType": kind,
                "SpriteUnlocked": "outfits/%s" % folder, "SpriteLocked": "outfits/%s_locked" % folder,
                "TheSkin": skin_name,
            })
        fighters.append({
            "FighterId": fid, "FighterName": name, "IsUnlocked": fid == 0, "FighterVisuals": visuals,
            "FighterFinishers": finishers, "XPositionOffset": place[0], "ScaleOffset": place[1],
            "VaultXPositionOffset": vault[0], "VaultScaleOffset": vault[1],
        })
    environments = []
    for name, folder, enemies, boss in ENVIRONMENTS:
        for i, enemy_skin in enumerate(enemies):
            skins.append(skin(enemy_skin, "%s_%s" % (folder, enemy_skin.lower().replace(" ", "_")), 4 + i % 4, i % 4))
        skins.append(skin(boss, "%s_%s" % (folder, boss.lower().replace(" ", "_")), 7, 3))
        base = "env/%s/" % folder
        environments.append({
            "Name": name, "NonMovableTemplate": base + "backdrop",
            "Chunks": [base + "chunk_%d" % i for i in range(4)],
            "StartChunk": base + "start", "EndChunk": base + "end",
            "FieldBackgroundSprite": base + "board_background", "FieldBlockSprite": base + "board_block",
            "FieldBreakableSprites": [base + "board_breakable_%d" % i for i in range(1, 4)],
            "EnvironmentBossSkin": boss, "EnvironmentEnemySkins": enemies,
        })
    steps = []
    for i, (name, aid, hit, fin, effect, limb, block) in enumerate(STEPS):
        steps.append({
            "AnimationName": name, "AnimationID": aid, "AnimationHitType": hit, "DamageAmmount": 0,
            "FinisherAttack": fin, "DamageEffectID": effect, "EffectLimb": limb, "DamageCritical": False,
            "BlockAttack": False, "BlockID": block, "MyID": i,
        })
    icons = ["cards/%s" % k.lower() for k in KINDS]
    return {
        "ActiveLevelsSet": "NewLevelSet",
        "OldLevelSet": old_level_set(),
        "NewLevelSet": new_level_set(rng),
        "SoftHapticsChainLength": 5,
        "MaxPlayerShuffleMoves": 10,
        "RetriesPerLevel": 1,
        "NoThanksDelay": 1.5,
        "CellItems": ["Card%s" % k for k in KINDS],
        "CellPowerupFinisher": "CardPowerupFinisher",
        "Objects": [{
            "ObjectName": "cards/%s_name" % k.lower(), "ObjectIcon": "cards/%s" % k.lower(),
            "ObjectGlow": "cards/%s_glow" % k.lower(), "ObjectShadow": "cards/%s_shadow" % k.lower(),
            "ObjectIconography": "icons/%s" % k.lower(),
        } for k in KINDS],
        "TileLockedSprite": "board/tile_locked",
        "TileUnlockedSprite": "board/tile_unlocked",
        "TileBreakableSprite": "board/tile_breakable",
        "TileEmptyField": "board/tile_empty",
        "ObjectTextures": icons,
        "TileLockedTexture": "board/tile_locked",
        "TileBreakableTexture": "board/tile_breakable",
        "TileEmptyFieldTexture": "board/tile_empty",
        "ScrollingDamageTemplate": "ScrollingDamage",
        "ScrollingCoinTemplate": "ScrollingCoin",
        "ScrollingFailTemplate": "ScrollingFail",
        "Fighters": fighters,
        "ActiveSkinID": 0,
        "Skins": skins,
        "CharacterAnimations": steps,
        "Environments": environments,
    }


if __name__ == "__main__":
    json.dump(database(), sys.stdout, indent=1)
    sys.stdout.write("\n")
