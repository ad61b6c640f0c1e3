#!/usr/bin/env python3
"""Writes the synthetic game content under Content/Tables: every constant
table in its full shape and size, with the rows the client's code relies on
(the ones its tests name) kept as they must be and the rest made up,
deterministically, in the same style. Real content replaces these files
one for one; Tools/GenConstTables.py turns them into C++ at build time.

Usage: MakeConstContent.py [output folder]   (default: Content/Tables)
"""
import os
import random
import sys

R = random.Random(29)
NONE_TEXT = 100298
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Content", "Tables")


def write(name, meta, header, rows, comments=()):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("#! " + meta + "\n")
        f.write("# Synthetic content written by Tools/MakeConstContent.py.\n")
        for c in comments:
            f.write("# " + c + "\n")
        f.write(",".join(header) + "\n")
        for r in rows:
            f.write(",".join(cell(v) for v in r) + "\n")


def cell(v):
    if isinstance(v, (list, tuple)):
        return " ".join(str(x) for x in v)
    if isinstance(v, float):
        return repr(v)
    v = str(v)
    if any(ch in v for ch in ',"'):
        return '"' + v.replace('"', '""') + '"'
    return v


def values(name, array, column, items, comments=()):
    write(name, "array=%s type=uint32_t kind=values rows=%d" % (array, len(items)),
          [column], [[v] for v in items], comments)


# ---------------------------------------------------------------- text tables

def text_tables():
    rows = []
    for lang in range(18):
        if 11 <= lang <= 16:
            rows.append([[0] * 99])
            continue
        if lang == 0:
            ids = [13230] + [185424 + (377032 - 185424) * k // 97 for k in range(98)]
        else:
            first = {1: 13231, 17: 13232}.get(lang, 13240 + lang)
            ids = [first] + [400000 + lang * 100 + k for k in range(1, 99)]
        rows.append([ids])
    write("text_file_ids.csv", "array=s_fileId type=ConstTextFileRow rows=18", ["fileId:fid[99]"], rows,
          ["One row per text language; languages 11 to 16 have no string files."])

    bits = sorted(R.sample(range(1000, 100298), 40))
    write("text_encrypted.csv", "array=s_encryptedSet type=uint32_t kind=bitset bits=100298", ["bit:u32"],
          [[b] for b in bits], ["Ids of the strings whose text is stored enciphered."])

    english = {
        0: "Hollowmere is currently installed at this location:",
        1: "What would you like to do?",
        2: "Internet Cafe Setup",
        3: "> Run Hollowmere from its current location",
        4: "> Reinstall Hollowmere to its current location",
        5: "> Uninstall Hollowmere",
        6: "> Patch Hollowmere",
        7: "Repairing data archive...",
        8: "Unable To Connect\\n\\nHollowmere is unable to connect to the Ostravel network. "
           "Please check your internet connection and firewall settings, then try again.",
        9: "Unable To Install\\n\\nThe installer could not write Hollowmere to the specified directory. "
           "Please choose another folder or check its permissions.",
        10: "Unable To Open Archive File\\n\\nHollowmere is unable to access its archive file %S. "
            "Make sure no other program is using it and that the disk is not full.",
        11: "Already Running\\n\\nHollowmere is unable to start because another copy is already running on this computer. "
            "Close the other copy and try again.",
        12: "Change...", 13: "OK", 14: "Connecting to Ostravel", 15: "Connecting to Ostravel...",
        16: "Downloading...", 17: "Downloading %u.%uMB (%uKB/sec)", 18: "Downloading %uKB (%uKB/sec)",
        19: "Decompressing", 20: "Loading", 21: "Download failed!", 22: "%u file remaining",
        23: "%u files remaining", 24: "Installing data archive...", 25: "Please insert disc %u.",
        26: "Disable virus scanner if you experience installation issues.", 27: "Hollowmere",
        28: "&Location", 29: "&Folders", 30: "Select installation folder", 31: "Invalid folder name",
        32: "Error: unable to create folder.", 33: "OK", 34: "Cancel", 35: "C:\\Program Files",
        36: "Hollowmere Web Site", 37: "Hollowmere Support Web Site", 38: "https://www.hollowmere.example/",
        39: "https://support.hollowmere.example/",
        40: "The location you've chosen to install Hollowmere is on a disk that doesn't have enough free space. "
            "Please choose another location.\\n\\nRequired:  %u MB\\nAvailable: %u MB",
        41: "Uninstall Successful", 42: "&Send report to Ostravel", 43: "Don't send",
        44: "A serious error has occurred that prevents the program from continuing to run. "
            "An error report has been prepared.",
        45: "Your assistance in tracking this error is greatly appreciated. Please send the report to Ostravel.",
        46: "&Please enter any notes you think might be helpful to solving this problem.",
        47: "&Include email reply address",
        48: "Your error log has been sent to Ostravel. Your help is appreciated!",
        49: "An error prevented your email from being sent to Ostravel!", 50: "Cancel send:%u",
        51: "Sho&w details >>", 52: "Hollowmere", 53: "Yes", 54: "No", 55: "OK",
        56: "Do you want to continue?",
        57: "Hollowmere has detected that your System does not meet the minimum requirements. "
            "The game may not run correctly.",
        58: "Hollowmere has encountered an unrecoverable graphics driver error and must terminate. "
            "Please update your graphics driver.",
        59: "Unable to initialize 3D output. Please check your graphics settings.",
        60: "Unable to revert to previous video settings. The default settings will be used.",
        61: "Gathering adapter settings", 62: "Detecting network connections", 63: "Discovering external address",
        64: "Checking server connectivity", 65: "Tracing network routes", 66: "Running DirectX diagnostic",
        67: "Testing", 68: "Complete", 69: "&Cancel", 70: "Canceling", 71: "&View results",
    }
    # A few translated words; the other variants repeat the English text.
    translated = {
        13: ["OK", "확인", "OK", "OK", "OK", "Aceptar", "確定", "确定", "OK", "OK", "ОК"],
        34: ["Cancel", "취소", "Annuler", "Abbrechen", "Annulla", "Cancelar", "取消", "取消", "キャンセル",
             "Anuluj", "Отмена"],
        53: ["Yes", "예", "Oui", "Ja", "Sì", "Sí", "是", "是", "はい", "Tak", "Да"],
        54: ["No", "아니요", "Non", "Nein", "No", "No", "否", "否", "いいえ", "Nie", "Нет"],
        68: ["Complete", "완료", "Terminé", "Fertig", "Completato", "Completado", "完成", "完成", "完了",
             "Gotowe", "Готово"],
    }
    rows = []
    for i in range(72):
        variants = translated.get(i, [english[i]] * 11)
        rows.append([i, "|".join(variants)])
    write("text_emb.csv", "array=s_txtEmb type=ConstTxtEmb rows=72", ["id:u32", "text:astr[11]"], rows,
          ["Embedded texts: English, then the text languages 1 to 10, each written in its code page.",
           "\\n stands for a line feed."])

    rows = []
    sizes = [14, 16, 18, 20, 24, 28, 36, 48]
    flagged = {(1, 2, 3), (6, 1, 0), (7, 3, 5), (8, 0, 7), (0, 4, 6)}
    extras = {(0, 1, 1), (0, 1, 2), (1, 0, 4), (1, 3, 3), (6, 2, 2), (7, 4, 0), (8, 1, 6), (8, 4, 1)}
    for font_set in (0, 1, 6, 7, 8):
        for level in range(5):
            for slot in range(8):
                size = sizes[slot] * (2 + level) // 2
                if (font_set, level, slot) == (8, 4, 7):
                    size = 147
                size2 = max(12, size - 2)
                files = [0 if (v > 6 and (slot + v) % 3 == 0) else 600000 + font_set * 1000 + level * 100 + slot * 13 + v
                         for v in range(13)]
                rows.append([font_set, level, slot, 1 if (font_set, level, slot) in flagged else 0, size, size2,
                             -1 if (font_set, level, slot) in extras else 0, files])
    write("fonts.csv", "array=s_font type=ConstFontData rows=200",
          ["fontSet:u32", "level:u32", "slot:u32", "flag:u32", "size:u32", "size2:u32", "extra:i32",
           "fileId:fid[13]"], rows, ["The grid of 5 font sets x 5 levels x 8 slots."])


# ----------------------------------------------------------- maps and worlds

WORLD_COUNTS = [362, 15, 168, 183, 123, 24]
WORLD_CHAPTER = {0: 1, 1: 1, 2: 2, 3: 0, 4: 3, 5: 4, 9: 5}


def mission_tables():
    world = [None] * 877
    for m, w in [(0, 3), (1, 3), (2, 3), (3, 3), (4, 2), (5, 2), (6, 4), (7, 4), (8, 5), (9, 1),
                 (10, 0), (11, 0), (12, 0), (248, 3), (876, 0), (500, 9), (700, 9)]:
        world[m] = w
    left = [WORLD_COUNTS[w] - world.count(w) for w in range(6)]
    pool = [w for w in range(6) for _ in range(left[w])]
    R.shuffle(pool)
    it = iter(pool)
    for m in range(877):
        if world[m] is None:
            world[m] = next(it)
    world_size = {0: (8192, 9216), 1: (1536, 1440), 2: (6144, 4608), 3: (1632, 1280), 4: (6144, 4608),
                  5: (1664, 960)}
    rows = []
    odd_field14 = set(R.sample(range(877), 877 - 860))
    for m in range(877):
        w = world[m]
        mtype = {0: 13, 248: 13, 876: 2}.get(m, R.randrange(22))
        flags = 0
        for bit in (0x400, 0x10000, 0x10000000):
            if R.random() < 0.2:
                flags |= bit
        successor = 877
        if m == 876:
            successor = 857
        elif m not in (0, 248) and R.random() < 0.05:
            successor = R.randrange(877)
            flags |= 0x8000000
        party_min, party_max = 1, R.choice([1, 2, 4, 6, 8, 8, 12])
        if m == 0:
            party_max = 4  # the test realm's outpost: a party of four
        elif m == 248:
            party_max = 8
        field8 = 4 if m == 333 else 1
        level_min = 20 if R.random() < 0.3 else 1
        level_max = 20 if level_min == 20 else R.randrange(10, 21)
        field14 = R.randrange(502, 1452) if m in odd_field14 else 1452
        icon = (0, 0)
        rect1 = [0, 0, 0, 0]
        rect2 = [0, 0, 0, 0]
        if w in world_size and m != 0 and R.random() < 0.7:
            sx, sy = world_size[w]
            icon = (R.randrange(sx), R.randrange(sy))
            x0, y0 = max(0, icon[0] - 40), max(0, icon[1] - 40)
            rect1 = [x0, y0, x0 + 80, y0 + 80]
            if R.random() < 0.3:
                rect2 = [x0 + 10, y0 + 10, x0 + 60, y0 + 60]
        name = {0: 2920, 248: 2974, 876: 99150}.get(m, 60000 + m)
        rows.append([WORLD_CHAPTER[w], w, R.randrange(28), mtype, hex(flags),
                     0 if m == 0 or m % 97 == 5 else 100000 + m * 37,
                     party_min, party_max, field8, party_max, R.randrange(19), R.randrange(5),
                     level_min, level_max, field14, successor, icon[0], icon[1], rect1, rect2,
                     0 if R.random() < 0.9 else 200000 + m, R.randrange(26), R.randrange(12), name,
                     NONE_TEXT if R.random() < 0.8 else 61000 + m])
    # The test realm's outpost (map 0) lies on world 1: its point and its
    # rectangle of 128 x 128 map units (the outpost's 12288 world units) near
    # the middle of the continent, for the map windows.
    world[0] = 1
    rows[0][1] = 1
    rows[0][16], rows[0][17] = 864, 729
    rows[0][18] = [800, 700, 928, 828]
    write("missions.csv", "array=s_missionClientData type=ConstMissionData rows=877",
          ["chapter", "world", "region", "type", "flags", "mapFileId", "partyMin", "partyMax", "field8",
           "partyLimit", "field10", "field11", "levelMin", "levelMax", "field14", "successor", "iconX", "iconY",
           "rect1:u32[4]", "rect2:u32[4]", "fileId26", "field27", "field28", "nameTextId", "textId2"], rows,
          ["One record per map id; successor 877 and text 100298 mean none."])
    write("world_missions.csv", "array=s_worldMissions type=ConstWorldMissions rows=6", ["maps:u32*"],
          [[[m for m in range(877) if world[m] == w]] for w in range(6)],
          ["The map ids of worlds 0 to 5, in map-id order."])

    grids = [(16, 32, 4, 8, 2, 4), (4, 8, 1, 2, 1, 2), (16, 12, 4, 3, 2, 2), (4, 8, 2, 4, 1, 2),
             (16, 12, 4, 3, 2, 2), (4, 8, 2, 4, 1, 2), (8, 16, 2, 4, 2, 4)]
    rows = []
    for w, g in enumerate(grids):
        cells = []
        for kind in range(3):
            cx, cy = g[2 * kind], g[2 * kind + 1]
            ids = []
            for y in range(cy):
                for x in range(cx):
                    corner = (x, y) in ((0, 0), (cx - 1, cy - 1)) and kind == 0
                    ids.append(0 if corner else 700000 + w * 10000 + kind * 2000 + y * cx + x)
            cells.append(ids)
        rows.append(cells)
    write("world_tiles.csv", "array=s_worldTiles type=ConstWorldTiles rows=7",
          ["chunk:fid*", "parchment:fid*", "satellite:fid*"], rows,
          ["World-map tiles of worlds 0 to 6, row by row; 0 is a tile that does not exist."])
    return world


# ------------------------------------------------------- skills and attributes

ATTRIB_PROF = ([5] * 4 + [4] * 4 + [6] * 5 + [3] * 4 + [1] * 5 + [2] * 4 + [11] * 3 + [7] * 3 + [8] * 3 +
               [7, 8] + [9] * 4 + [10] * 4 + [11] * 6)
PRIMARY = {0, 6, 12, 16, 17, 23, 35, 36, 40, 44}
FIXED = {1: [1], 2: [446, 3068], 3: [3434], 4: [115], 5: [40], 6: [180], 7: [814], 8: [3434], 9: [1584],
         10: [1506]}
MAIN_SIZE = {1: 102, 2: 102, 3: 104, 4: 100, 5: 101, 6: 107, 7: 69, 8: 65, 9: 68, 10: 67}
EXTRA_SIZES = {4: [5], 7: [9, 5], 8: [19]}
ELITE_SIZE = {1: 36, 2: 35, 3: 35, 4: 34, 5: 32, 6: 35, 7: 24, 8: 25, 9: 15, 10: 15}
PROF7_MAIN_START = [1018, 1027, 1028, 926, 949]
# Skills of a campaign (chapter) other than the core one, which every
# account may use: an elite skill of profession 1 in chapter 3, which the
# test realm's accounts lack, offered by its capture and unlocked for its
# tome.
SKILL_CAMPAIGNS = {2626: 3}


def attrib_table():
    assert len(ATTRIB_PROF) == 51
    rows = []
    for a in range(51):
        if a < 37:
            name, desc = 2078 + 2 * a, 2079 + 2 * a
        elif a == 50:
            name, desc = 100265, 100266
        else:
            name, desc = 36640 + 2 * (a - 37), 36641 + 2 * (a - 37)
        rows.append([ATTRIB_PROF[a], a, name, desc, 1 if a in PRIMARY else 0])
    write("attribs.csv", "array=s_attrib type=ConstAttribData rows=51",
          ["profession", "attribId", "nameTextId", "descTextId", "primary"], rows,
          ["Profession 11 marks the attributes of no profession."])


def skill_tables():
    prof = [0] * 3434
    elite = [False] * 3434
    forced = {0: 0, 1: 1, 2: 0}
    for p, ids in FIXED.items():
        for s in ids:
            if s < 3434:
                forced[s] = p
    for s in PROF7_MAIN_START:
        forced[s] = 7
    for s in range(3434):
        if s in forced:
            prof[s] = forced[s]
        else:
            prof[s] = 0 if R.random() < 0.08 else R.randrange(1, 11)
            elite[s] = R.random() < 0.22
    pools = {}
    taken = set(s for ids in FIXED.values() for s in ids)
    for p in range(1, 11):
        normal = [s for s in range(3, 3434) if prof[s] == p and not elite[s] and s not in taken]
        elites = [s for s in range(3, 3434) if prof[s] == p and elite[s]]
        R.shuffle(normal)
        R.shuffle(elites)
        if p == 7:
            normal = PROF7_MAIN_START + [s for s in normal if s not in PROF7_MAIN_START]
        need = MAIN_SIZE[p] + sum(EXTRA_SIZES.get(p, []))
        assert len(normal) >= need and len(elites) >= ELITE_SIZE[p], p
        main = normal[:MAIN_SIZE[p]]
        rest = normal[MAIN_SIZE[p]:]
        extras = []
        for n in EXTRA_SIZES.get(p, []):
            extras.append(rest[:n])
            rest = rest[n:]
        extras += [[]] * (2 - len(extras))
        pools[p] = (FIXED[p], main, extras[0], extras[1], elites[:ELITE_SIZE[p]])
    in_pool = set(s for v in pools.values() for lst in v for s in lst)
    write("sealed_pools.csv", "array=s_sealedPool type=ConstSealedPool rows=10",
          ["profession", "fixed:u32*", "main:u32*", "extra1:u32*", "extra2:u32*", "elite:u32*"],
          [[p] + list(pools[p]) for p in range(1, 11)],
          ["Sealed-deck pools of professions 1 to 10; a fixed skill of 3434 stands for none."])

    rows = []
    for s in range(3434):
        p = prof[s]
        attrs = [a for a in range(45) if ATTRIB_PROF[a] == p]
        if p == 0:
            attrs = [26, 27, 28]
        attribute = R.choice(attrs) if attrs and R.random() < 0.85 else 51
        flags = 0
        if elite[s]:
            flags |= 0x4
        r = R.random()
        if r < 0.05:
            flags |= 0x2
        elif r < 0.1:
            flags |= 0x8
        if R.random() < 0.04:
            flags |= 0x10
        if R.random() < 0.04:
            flags |= 0x80000
        if R.random() < 0.3:
            flags |= 0x1
        if R.random() < 0.02:
            flags |= 0x800000
        title = 48
        if R.random() < 0.03:
            title = R.choice([5, 6, 10, 21])
        kind = 1 if (s in in_pool or R.random() < 0.8) else R.choice([0, 2, 3])
        energy, adrenaline = R.randrange(0, 13), 0
        if R.random() < 0.15:
            energy, adrenaline = 0, R.choice([25, 50, 100, 150, 200])
        upkeep = R.random() < 0.05
        sacrifice = 0 if upkeep or R.random() < 0.9 else R.choice([5, 10, 15, 17])
        stype = R.randrange(30)
        name = 40000 + 3 * s
        if s == 0:
            stype, flags, p, attribute, kind, name, title = 0, 0, 0, 51, 0, 26312, 48
        elif s == 1:
            stype, flags, attribute, kind, name = 7, 0x80, 21, 1, 24962
        scale = lambda: [R.randrange(0, 60), R.randrange(0, 120)]
        scale3 = [0x20000, 0] if upkeep else scale()
        effects = [R.randrange(2077) if k < 2 and R.random() < 0.4 else 2077 for k in range(6)]
        rows.append([s, SKILL_CAMPAIGNS.get(s, 0), stype, hex(flags), p, attribute, title, kind, 99 if R.random() < 0.9 else R.randrange(100),
                     energy, sacrifice, adrenaline, R.choice([0.0, 0.25, 0.75, 1.0, 2.0, 3.0]), scale3,
                     R.choice([0, 0x7FFFFFFF, 4, 8, 12, 20, 30, 45, 60]), scale(), scale(), effects,
                     [800000 + s, 900000 + s], name, name + 1, name + 2])
    write("skills.csv", "array=s_skill type=ConstSkillData rows=3434",
          ["id", "campaign", "type", "flags", "profession:u8", "attribute:u8", "title:u8", "kind:u8", "shownValue:u8",
           "energyCode:u8", "healthSacrifice:u8", "adrenaline:u16", "activation:f32", "scale3:u32[2]", "recharge",
           "scale1:u32[2]", "scale2:u32[2]", "effect:u32[6]", "fileId:u32[2]", "nameTextId", "descTextId",
           "desc2TextId"], rows,
          ["One record per skill id. Campaign 0 is the core one; attribute 51, title 48 and effect 2077 mean none;",
           "scale3 {0x20000, 0} marks a skill with energy upkeep."])


# ---------------------------------------------------------- items and colours

def color_record(hue):
    return [R.randrange(100, 156), R.randrange(48, 96), hue, R.randrange(20, 100), R.randrange(90, 180)]


def appearance_color(record, kind):
    """A hair or skin colour record kept to what a character could look like:
    the same draws as color_record (so every later table stays as it was),
    narrowed around the identity (brightness 128, contrast 64, hue 0,
    saturation 64, lightness 128). Skin turns its hue by at most 8 degrees
    and keeps near its saturation; hair by at most 15 degrees, and both keep
    the range of lightness that makes a skin or hair dark or fair."""
    brightness, contrast, hue, saturation, lightness = record
    turn = 12 if kind == "skin" else 22
    return [128 + (brightness - 128) // 2, 56 + (contrast - 48) // 3, (hue % turn - turn // 2) % 256,
            52 + (saturation - 20) // 4 if kind == "skin" else 40 + (saturation - 20) // 2,
            100 + (lightness - 90) * 70 // 90]


def item_tables():
    values("item_attributes.csv", "s_itemAttribute", "textId",
           [NONE_TEXT if R.random() < 0.1 else 5000 + i for i in range(559)])
    write("item_books.csv", "array=s_itemBook type=ConstItemBook rows=33",
          ["id", "value1", "value2", "textId", "value3", "file1:fid", "file2:fid"],
          [[i, R.randrange(1, 20), R.randrange(100), 6000 + i, R.randrange(4), 300000 + 2 * i,
            0 if i % 4 == 0 else 300001 + 2 * i] for i in range(33)])
    rows = []
    for material in range(50):
        for color in range(14):
            rows.append([[128, 64, 0, 64, 128] if color < 2 else
                         [128 + R.randrange(-20, 21), 64 + R.randrange(-16, 17), (color - 2) * 21 + R.randrange(4),
                          R.randrange(32, 96), R.randrange(96, 176)]])
    write("item_colors.csv", "array=s_itemColor type=ConstColorRecord rows=700", ["b:u8[5]"], rows,
          ["Dye colour records, material by material (14 colours each); colours 0 and 1 are the identity."])
    values("item_descriptions.csv", "s_itemDesc", "textId", [7000 + i for i in range(356)])
    write("item_elements.csv", "array=s_itemElement type=ConstItemElement rows=41",
          ["textId", "value1", "value2"], [[7500 + i, R.randrange(16), R.randrange(100)] for i in range(41)])
    # A formula row is {gold, skill points, material rows, element, quantity}.
    # The crafter's formulas come first: 100 gold and 10 of element 5 per
    # unit, then 250 gold, 3 skill points and 5 of element 5.
    formulas = [[[R.randrange(1000) for _ in range(5)]] for _ in range(1498)]
    formulas[0] = [[100, 0, 1, 5, 10]]
    formulas[1] = [[250, 3, 1, 5, 5]]
    write("item_formulas.csv", "array=s_itemFormula type=ConstItemFormula rows=1498", ["value:u32[5]"], formulas,
          ["Crafting formulas: gold, skill points, material rows, then the row's element and quantity per unit."])
    chapter1 = {0: [178, 368, 782, 817, 853, 888, 946, 1029], 4: [180, 1112, 1147, 1180, 1208, 0, 944, 1027],
                5: [0] * 8}
    rows = []
    for chapter in range(1, 6):
        for stype in range(6):
            for p in range(11):
                if chapter == 1 and stype in chapter1 and 1 <= p <= 8:
                    item = chapter1[stype][p - 1]
                elif p == 0 or stype == 5:
                    item = 0
                else:
                    item = 1000 + chapter * 300 + stype * 40 + p
                rows.append([item, 1 if item else 0])
    write("item_starters.csv", "array=s_itemStarter type=ConstItemStarter rows=330", ["itemId", "count"], rows,
          ["Starter items by chapter 1 to 5, then type 0 to 5, then profession 0 to 10."])
    write("item_pvp_items.csv", "array=s_pvpItem type=ConstItemPvpItem rows=340",
          ["fileId", "nameTextId", "itemType", "value:u32[4]", "flags", "values:u32*"],
          [[310000 + i, 8000 + i, R.randrange(32), [R.randrange(50) for _ in range(4)], hex(R.randrange(16) << 4),
            [R.randrange(390) for _ in range(R.randrange(4))]] for i in range(340)])
    write("item_pvp_unlocks.csv", "array=s_pvpUnlock type=ConstItemPvpUnlock rows=390",
          ["fileId", "nameTextId", "itemType", "value1", "flags", "value2", "profession", "number", "upgrades:u32*"],
          [[320000 + i, 9000 + i, R.randrange(32), R.randrange(100), hex(R.randrange(8)), R.randrange(10),
            R.choice([11] + list(range(1, 11))), R.randrange(1, 6), [R.randrange(20) for _ in range(R.randrange(3))]]
           for i in range(390)])

    def color_rows(sets, total):
        info = [[0, 0] for _ in range(44)]
        for s, entries in sets.items():
            for p, first, count in entries:
                info[s * 11 + p] = [first, count]
        return info

    hair = {0: [(1, 0, 8), (2, 8, 7), (3, 15, 5), (4, 20, 11), (5, 31, 8), (6, 39, 10)],
            1: [(1, 49, 8), (2, 57, 8), (3, 65, 5), (4, 70, 11), (5, 81, 8), (6, 89, 10), (7, 99, 7), (8, 106, 7)],
            2: [(p, 113 + 16 * k, 16) for k, p in enumerate([1, 2, 3, 4, 5, 6, 9, 10])],
            3: [(1, 241, 2)]}
    skin = {0: [(1, 0, 8), (2, 8, 7), (3, 15, 7), (4, 22, 7), (5, 29, 6), (6, 35, 9)],
            1: [(1, 44, 7), (2, 51, 7), (3, 58, 6), (4, 64, 6), (5, 70, 6), (6, 76, 6), (7, 82, 6), (8, 88, 7)],
            2: [(p, 95 + 8 * k, 8) for k, p in enumerate([1, 2, 3, 4, 5, 6, 9, 10])],
            3: [(1, 159, 2)]}
    for name, table, count in (("hair", hair, 243), ("skin", skin, 161)):
        info = color_rows(table, count)
        write("color_%s_rows.csv" % name,
              "array=s_color%sInfo type=ConstColorInfo rows=44" % name.capitalize(), ["first", "count"], info,
              ["{first record, count} by appearance set 0 to 3, then profession 0 to 10."])
        write("color_%s.csv" % name,
              "array=s_color%s type=ConstColorRecord rows=%d" % (name.capitalize(), 2 * count), ["b:u8[5]"],
              [[appearance_color(color_record(R.randrange(256)), name)] for _ in range(2 * count)],
              ["The colour records of sex 0, then those of sex 1."])
        values("color_%s_flags.csv" % name, "s_color%sFlags" % name.capitalize(), "flags",
               [R.choice([0, 0, 0, 1, 2, 4]) for _ in range(count)])

    # Where each component's pictures go in the composite textures of blit
    # ids 0 (skin, 512 x 256), 1 (main pieces, 512 x 512) and 2 (cape,
    # 256 x 128): the content kit's atlas, the same for every profession of
    # either sex (profession 0 has none). Component 6 (hands and feet) takes
    # two rectangles, so a component's bounding box spans more than one.
    atlas = {
        0: {0: [(0, 0, 128, 128)], 1: [(384, 128, 512, 256)], 2: [(128, 0, 256, 128)], 3: [(256, 0, 384, 128)],
            4: [(384, 0, 512, 128)], 5: [(0, 128, 128, 256)], 6: [(128, 128, 256, 192), (256, 192, 384, 256)]},
        1: {0: [(0, 0, 128, 128)], 1: [(128, 0, 256, 128)], 2: [(256, 0, 384, 128)], 3: [(0, 128, 256, 384)],
            4: [(256, 128, 512, 384)], 5: [(0, 384, 256, 512)], 6: [(256, 384, 384, 448), (384, 448, 512, 512)]},
        2: {7: [(0, 0, 256, 128)]},
    }
    rows = []
    for p in range(11):
        for sex in range(2):
            for blit in range(6):
                offsets = [0]
                records = []
                for component in range(8):
                    # The draws of the lists this table once held are kept,
                    # so that the tables made after it stay as they were.
                    for _ in range(R.randrange(3) if p else 0):
                        R.randrange(256), R.randrange(256), R.randrange(4)
                    rects = atlas.get(blit, {}).get(component, []) if p else []
                    for rect in rects:
                        records += list(rect)
                    offsets.append(offsets[-1] + len(rects))
                rows.append([offsets, records])
    write("composite_blits.csv", "array=s_compositeList type=ConstCompositeList rows=132",
          ["offset:u32[9]", "records:u32*"], rows,
          ["Rectangle lists by profession, sex and blit id; offsets in rectangles of four words {x0, y0, x1, y1},",
           "full-resolution texels of the blit id's composite texture."])


# ------------------------------------------------------------------ keys

# Keys the player's keyboard has beyond the character keys, named by texts of
# their own: the numeric pad's operators and Enter, the right-hand Alt and
# Ctrl, and the two Asian input keys.
KEY_OWN_TEXTS = (91, 92, 93, 94, 105, 106, 112, 113, 114, 115)
KEY_OWN_TEXT_FIRST = 86400

# The default bindings, key code: action. Keys not listed trigger nothing
# (their entry is the key itself). The first five rows are fixed; the rest
# is the layout a player expects: W/A/S/D and the arrows walk and turn, Q/E
# step sideways, the digits use skills, F1-F8 pick party members, F10 the
# game menu, F11 options, F12 the start menu, the windows on their letters
# (H the help guide), Escape cancels, Enter chats, Space interacts, and the
# block of Insert, Home, Delete and End switches weapon sets 1-4, laid out as
# the weapon bar's two-by-two grid (the bar's key-label art has no cells for
# these keys, so its tiles carry no label).
KEY_DEFAULTS = {
    0: 137, 1: 148, 2: 208, 3: 160, 4: 147,          # Alt, Ctrl, Shift, apostrophe, backslash
    7: 207, 8: 206,                                   # - and = zoom
    9: 302,                                           # Escape
    10: 203, 13: 202,                                 # [ and ] step through the party
    15: 192,                                          # / starts a chat command
    16: 174,                                          # Print Screen
    17: 133,                                          # ` closes all windows
    20: 136, 105: 136,                                # Enter, pad Enter
    21: 128,                                          # Space
    22: 149,                                          # Tab
    25: 129, 24: 130, 19: 131, 23: 132,               # Insert, Home, Delete, End
    26: 207, 27: 206,                                 # Page Down, Page Up
    28: 172, 29: 162, 30: 163, 31: 173,               # the arrows
    32: 150, 33: 151, 34: 152, 35: 153, 36: 154, 37: 155, 38: 156, 39: 157,  # F1-F8
    41: 135, 42: 141, 43: 303,                        # F10, F11, F12
    49: 164, 50: 165, 51: 166, 52: 167, 53: 168, 54: 169, 55: 170, 56: 171,  # 1-8
    65: 162, 66: 184, 67: 138, 68: 163, 69: 146, 70: 188, 71: 186, 72: 228,  # A B C D E F G H
    73: 139, 75: 143, 76: 142, 77: 182, 78: 195, 79: 185, 80: 191, 81: 145,  # I K L M N O P Q
    82: 183, 83: 172, 84: 190, 85: 140, 86: 304, 87: 173, 88: 177, 89: 194,  # R S T U V W X Y
    90: 227,                                          # Z
    91: 206, 106: 207,                                # pad + and -
}


def key_tables():
    texts = []
    for k in range(117):
        if k in KEY_OWN_TEXTS:
            texts.append(KEY_OWN_TEXT_FIRST + k)
        elif k < 32:
            texts.append(1521 + k)
        elif k < 44:
            texts.append(1553)
        elif 48 <= k <= 57 or 65 <= k <= 90:
            texts.append(1 if k < 58 else 4)
        elif 95 <= k <= 104:
            texts.append(1584)
        elif 107 <= k <= 111:
            texts.append(1587)
        else:
            texts.append(1554 + k % 30)
    values("key_texts.csv", "s_keyText", "textId", texts,
           ["Display text of keyboard keys 0 to 116; 1 and 4 mark keys named by their character."])
    write("key_infos.csv", "array=s_keyInfo type=ConstKeyInfo rows=170", ["textId", "nameTextId"],
          [[1417, 1418]] + [[86000 + 2 * k, 86001 + 2 * k] for k in range(1, 170)],
          ["Texts of key codes 128 to 297."])
    bindings = [KEY_DEFAULTS.get(key, key) for key in range(117)]
    # The draws an earlier, random table made, so that the tables written
    # after this one keep their content.
    for _ in range(112):
        R.randrange(128, 298)
    values("key_bindings.csv", "s_keyDefaultBindings", "key", bindings,
           ["The code each keyboard key produces by default: an action, or the key itself when it is bound to none."])


# ------------------------------------------------------- account and guild

COUNTRIES = ("AF AL DZ AD AR AU AT BY BE BA BR BG CA CL CN CO CR HR CY CZ DK EC EG SV EE FO FI FR DE GI GR GL HK HU "
             "IS IN ID IE IL IT JP JO KP KR LV LB LI LT LU MK MY MT MX MD MC MA NL NZ NO PK PE PH PL PT PR RO RU SM "
             "SA RS SG SK SI ZA ES SE CH TW TH TR UM UA AE GB US VA VE ME AO AG AM AW AZ BS BH BD BB BZ BJ BM BO BW "
             "BN BF BI KH CM CV KY TD CG CU DJ DM DO ET FK FJ GF PF GA GM GH GD GP GT GN GY HT AN HN IR IQ CI JM KZ "
             "KE KW KG LA LS LY MO MG MW MV MQ MR MU YT MN MZ MM NA NP AN NC NI NE NG OM PA PG PY QA RW LC SV SN SC "
             "SK SO LK KN LC VC SD SR PF TJ TZ AU TG TO TT TN TM TV UG UY UZ VU VN YE ZM ZW").split()


# The store's offers: the two categories' lists in the order the store's pages
# rank them, the items sold in several regions (each set covers regions 1 to
# 6 in order), the packs and the items sold by the unit.
STORE_CAMPAIGNS = [17, 66, 14, 65, 7, 8, 9, 10, 11, 12, 64, 31, 32, 33, 34, 35, 36, 0, 1, 2, 3, 4, 5, 67, 63,
                   6, 13, 15, 16, 18, 43, 44, 45, 46, 47, 48]
STORE_REGIONAL_SETS = [0, 7, 31, 37, 43]
STORE_PACKS = [27, 28, 29, 49, 50, 51, 52, 53]
STORE_MAX_QUANTITY = {19: 26, 58: 250, 59: 250, 60: 250, 61: 4, 87: 8, 88: 8, 89: 8}


def store_offer(i):
    # The draws of the earlier layout are kept so the tables after this one
    # stay as they were.
    R.randrange(1, 256), R.random(), R.randrange(100, 5000), R.randrange(1, 10)
    category = 0 if i in STORE_CAMPAIGNS else 1
    region = next((i - first + 1 for first in STORE_REGIONAL_SETS if first <= i < first + 6), 0)
    kind = 3 if i in STORE_PACKS else 1 if category == 0 else 0
    return [i, hex((STORE_MAX_QUANTITY.get(i, 1) << 8) | category), region, 10000 + 3 * i, 10001 + 3 * i, kind,
            10500 + i, [340000 + 2 * i, 340001 + 2 * i, 0 if i % 3 else 341000 + i, 0]]


def account_tables():
    write("store_offers.csv", "array=s_store type=ConstStoreOffer rows=100",
          ["index", "categoryWord", "region", "nameTextId", "titleTextId", "kind", "descriptionTextId",
           "fileId:u32[4]"],
          [store_offer(i) for i in range(100)])
    values("guild_emblems.csv", "s_guildEmblem", "fileId", [350000 + i for i in range(174)])
    write("guild_shapes.csv", "array=s_guildShape type=ConstGuildShape rows=9", ["fileId:u32[2]"],
          [[[351000 + 2 * i, 351001 + 2 * i]] for i in range(9)])
    values("guild_patterns.csv", "s_guildPattern", "fileId", [352000 + i for i in range(32)])
    rows = []
    for c in range(16):
        if c == 0:
            rows.append([1.0, 0.0, 1.0, 1.0, -0.4, 0.4])
        elif c == 1:
            rows.append([1.0, 0.6, 1.0, 1.0, -0.1, 0.3])
        else:
            lo = -0.2 if c == 15 else round(R.uniform(-0.4, -0.1), 2)
            hi = 0.6 if c == 15 else round(R.uniform(0.2, 0.5), 2)
            rows.append([1.0, round(c * 0.39, 2), round(R.uniform(0.5, 1.2), 2), 1.0, lo, hi])
    write("guild_colors.csv", "array=s_guildColor type=ConstGuildColorDef rows=16",
          ["contrast:f32", "hue:f32", "saturation:f32", "lightness:f32", "brightMin:f32", "brightMax:f32"], rows)
    write("titles.csv", "array=s_titleClientData type=ConstTitleData rows=48", ["titleId", "textId"],
          [[t, {0: 16419, 47: 88535}.get(t, 16420 + t)] for t in range(48)])
    write("heroes.csv", "array=s_heroClientData type=ConstHeroData rows=38",
          ["heroId", "value", "fileId", "textId:u32[3]"],
          [[0, 0, 0, [NONE_TEXT] * 3]] + [[h, R.randrange(1, 11), 360000 + h, [11000 + 3 * h, 11001 + 3 * h,
                                                                              11002 + 3 * h]] for h in range(1, 38)])
    assert len(COUNTRIES) == 196
    write("countries.csv", "array=s_country type=ConstCountry rows=196", ["code:str", "nameTextId"],
          [[code, 203 + i if i < 59 else 40500 + i] for i, code in enumerate(COUNTRIES)],
          ["Billing countries: ISO 3166-1 alpha-2 code and name text."])


# ------------------------------------------------------------- visuals

def visual_tables():
    write("glows.csv", "array=s_glow type=ConstGlow rows=11", ["glowId", "rgb"],
          [[i, hex(R.randrange(1 << 24))] for i in range(11)])
    write("npc_bangs.csv", "array=s_npcBang type=ConstNpcBang rows=8", ["id", "fileId:u32[3]"],
          [[i, [370000 + 3 * i + k for k in range(3)]] for i in range(8)])
    write("effects.csv", "array=s_effect type=ConstEffect rows=2077", ["effectId", "fileId", "value1", "value2"],
          [[i, 380000 + i, R.randrange(8), hex(0x64000000 if R.random() < 0.9 else R.randrange(1 << 30))]
           for i in range(2077)])
    write("auras.csv", "array=s_aura type=ConstAura rows=44", ["auraId", "fileId", "value"],
          [[i, 390000 + i, R.randrange(4)] for i in range(44)])
    write("eulas.csv", "array=s_eula type=ConstEula rows=7", ["territory", "value", "fileId:fid[11]"],
          [[t, 25, [395000 + t * 11 + l for l in range(11)]] for t in range(7)])
    write("feats.csv", "array=s_featData type=ConstFeat rows=13", ["featId", "value1", "textId", "value2"],
          [[f, 272, 32475, 50] if f == 1 else [f, 260 + f, 32470 + f, 10 * f] for f in range(13)])
    # streaks.csv holds the game's own streak classes, written by hand; the
    # draws its synthetic rows took are still made so the tables after it
    # keep their values.
    for _ in range(22 * 2):
        R.randrange(10)
    write("streak_values.csv", "array=s_streakValues type=ConstStreakValues rows=22", ["value1", "value2"],
          [[5 * i, 10 * i] for i in range(22)])
    keys = sorted(R.randrange(1, 60) for _ in range(209))
    write("group_texts.csv", "array=s_groupText type=ConstGroupText rows=209", ["groupKey", "textId:u32[4]"],
          [[k, [12000 + 4 * i + j for j in range(4)]] for i, k in enumerate(keys)], ["Sorted by group key."])
    write("costume_bodies.csv", "array=s_costumeBody type=ConstCostumeBody rows=23", ["value", "item:u32[40]"],
          [[44 if s % 7 else 43, [20000 + s * 40 + i for i in range(40)]] for s in range(23)],
          ["Body sets 1 to 23; items by profession index 0 to 9 and slot 0 to 3."])
    write("costume_hats.csv", "array=s_costumeHat type=ConstCostumeHat rows=59", ["value", "item:u32[10]"],
          [[{5: 41, 17: 42, 30: 43}.get(s, 44), [22000 + s * 10 + i for i in range(10)]] for s in range(59)],
          ["Hat sets 1 to 59; items by profession index 0 to 9."])
    values("manifest0.csv", "s_manifest0", "fileId", [100000 + 7 * i for i in range(4921)],
           ["Files fetched ahead of play."])
    values("manifest1.csv", "s_manifest1", "fileId", [150000 + 5 * i for i in range(5636)])
    values("manifest2.csv", "s_manifest2", "fileId", [98034 + 2 * i for i in range(109)])


def main():
    os.makedirs(OUT, exist_ok=True)
    text_tables()
    mission_tables()
    attrib_table()
    skill_tables()
    item_tables()
    key_tables()
    account_tables()
    visual_tables()


if __name__ == "__main__":
    main()
