#!/usr/bin/env python3
"""Draws the outfit cards (content/art/outfits/) from the fighters' own part pictures.

For every outfit of data/GameDatabase.json, its SpriteUnlocked card shows the fighter wearing it
(the outfit's skin meshes, eyes and face) in the fighting stance, on the fighter's colours; its
SpriteLocked card shows the same figure as a dark silhouette, to tease what a purchase brings.
The parts are placed with the rig's bones (content/fighters/FighterRig.cpp) in the guard pose of
content/fighters/FighterClips.cpp, and drawn in the game's order: each part's rim under its art,
limbs behind the body dimmed. Run after make_fighter_art.py:
python3 content/fighters/make_outfit_cards.py
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
ART = os.path.join(ROOT, 'content', 'art')
DATABASE = os.path.join(ROOT, 'data', 'GameDatabase.json')
INK = '#2B1431'

# Card size, in pixels of its viewBox; shown about 190 wide in the fighters dialog's grid.
W, H = 200, 280
CORNER = 22

# The rig: name, parent, joint on the parent, picture, mesh, picture centre on the bone, drawing
# order, behind the body. As in FighterRig.cpp.
BONES = [
    ('hips', None, (0.0, 1.00), 'pelvis', 'legs', (0.0, -0.04), 10, False),
    ('torso', 'hips', (0.0, 0.06), 'chest', 'torso', (0.0, 0.27), 11, False),
    ('head', 'torso', (0.03, 0.56), 'head', 'head', (0.03, 0.21), 12, False),
    ('upper_arm_r', 'torso', (-0.05, 0.50), 'upper_arm', 'torso', (0.0, -0.15), 2, True),
    ('forearm_r', 'upper_arm_r', (0.0, -0.30), 'forearm', 'hands', (0.0, -0.13), 3, True),
    ('fist_r', 'forearm_r', (0.0, -0.27), 'fist', 'hands', (0.0, -0.06), 4, True),
    ('thigh_r', 'hips', (-0.05, -0.06), 'thigh', 'legs', (0.0, -0.21), 5, True),
    ('shin_r', 'thigh_r', (0.0, -0.42), 'shin', 'legs', (0.0, -0.19), 6, True),
    ('foot_r', 'shin_r', (0.0, -0.40), 'foot', 'legs', (0.07, -0.05), 7, True),
    ('thigh_l', 'hips', (0.05, -0.06), 'thigh', 'legs', (0.0, -0.21), 16, False),
    ('shin_l', 'thigh_l', (0.0, -0.42), 'shin', 'legs', (0.0, -0.19), 17, False),
    ('foot_l', 'shin_l', (0.0, -0.40), 'foot', 'legs', (0.07, -0.05), 18, False),
    ('upper_arm_l', 'torso', (0.05, 0.50), 'upper_arm', 'torso', (0.0, -0.15), 20, False),
    ('forearm_l', 'upper_arm_l', (0.0, -0.30), 'forearm', 'hands', (0.0, -0.13), 21, False),
    ('fist_l', 'forearm_l', (0.0, -0.27), 'fist', 'hands', (0.0, -0.06), 22, False),
]
FACE_AT = (0.10, 0.21)   # on the head bone (FighterRig.h)
EYES_AT = (0.10, 0.26)
FACE_ORDER = 13

# The guard pose (FighterClips.cpp): degrees counter-clockwise relative to the parent.
GUARD = {'torso': -6, 'head': 4, 'upper_arm_l': 30, 'forearm_l': 115, 'fist_l': -15, 'upper_arm_r': 15,
         'forearm_r': 125, 'fist_r': -15, 'thigh_l': 22, 'shin_l': -28, 'foot_l': 6, 'thigh_r': -16,
         'shin_r': -14, 'foot_r': 22}
GUARD_HIPS = (0.0, -0.05)

# Each fighter's card colours: background light, mid and dark, and the rays.
THEMES = {
    0: ('#FFD27A', '#FF9A3C', '#D9531E', '#FFF1C9'),   # Rico: the street at sunset
    1: ('#E3B8FF', '#A974FF', '#5B34C9', '#F6E6FF'),   # Pixel: neon arcade
    2: ('#B9F5DC', '#45C9A0', '#137A6E', '#E6FFF4'),   # Sensei Tao: the dojo's jade
}
SPECIAL = ('#FFF4B0', '#FFD13A', '#E08A0C', '#FFFBE0')  # special outfits shine gold
LOCKED = ('#5E5470', '#40384F', '#272031', '#7A6E8E')
SILHOUETTE = '#15101D'
SILHOUETTE_RIM = '#8C7FA3'


def matmul(a, b):
    """2-D affine matrices as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def translate(x, y):
    return (1, 0, 0, 1, x, y)


def rotate(deg):
    r = math.radians(deg)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)


def scale(sx, sy):
    return (sx, 0, 0, sy, 0, 0)


def bone_worlds():
    """Each bone's model transform (units, y up) in the guard pose."""
    worlds = {}
    for name, parent, joint, *_ in BONES:
        local = translate(*joint)
        if parent is None:
            local = translate(joint[0] + GUARD_HIPS[0], joint[1] + GUARD_HIPS[1])
        local = matmul(local, rotate(GUARD.get(name, 0)))
        worlds[name] = matmul(worlds[parent], local) if parent else local
    return worlds


def read_svg(path):
    with open(path) as f:
        text = f.read()
    w = float(re.search(r'width="([\d.]+)"', text).group(1))
    h = float(re.search(r'height="([\d.]+)"', text).group(1))
    inner = text[text.index('>', text.index('<svg')) + 1:text.rindex('</svg>')].strip()
    return w, h, inner


def picture_matrix(card, bone_world, centre, w, h):
    """Card pixels from the picture's own pixels: its centre on the bone, 100 pixels a unit."""
    m = matmul(card, bone_world)
    m = matmul(m, translate(*centre))
    m = matmul(m, scale(0.01, -0.01))
    return matmul(m, translate(-w / 2, -h / 2))


def group(matrix, inner, extra=''):
    return '<g transform="matrix(%s)"%s>%s</g>' % (' '.join('%.4f' % v for v in matrix), extra, inner)


def recolour_rim(inner, fill):
    return inner.replace('#ffffff', fill)


def figure_layers(skin, card, locked):
    """The figure's layers in drawing order."""
    worlds = bone_worlds()
    layers = []
    bones = {b[0]: b for b in BONES}
    for name, _, _, picture, mesh, centre, order, back in BONES:
        folder = os.path.join(ART, skin[mesh])
        w, h, art = read_svg(os.path.join(folder, picture + '.svg'))
        _, _, rim = read_svg(os.path.join(folder, picture + '_side.svg'))
        m = picture_matrix(card, worlds[name], centre, w, h)
        if locked:
            # Silhouettes: one pass of light rims under one pass of dark fills, so the figure reads
            # as one shape with a cold edge.
            wide = rim.replace('stroke-width="9.0"', 'stroke-width="17.0"')
            layers.append((0, order, group(m, recolour_rim(wide, SILHOUETTE_RIM))))
            layers.append((1, order, group(m, recolour_rim(rim, SILHOUETTE))))
            continue
        layers.append((0, 2 * order, group(m, recolour_rim(rim, INK))))
        layers.append((0, 2 * order + 1, group(m, art)))
        if back:
            # The game dims the limbs behind the body.
            layers.append((0, 2 * order + 1.5, group(m, recolour_rim(rim.replace('stroke-width="9.0"', 'stroke-width="0"'),
                                                                 '#241a3a'), ' opacity="0.28"')))
    if not locked:
        head = worlds['head']
        face_dir = os.path.join(ART, 'fighters', 'face')
        for index, at, order in ((skin['face'], FACE_AT, 2 * FACE_ORDER + 1),
                                 (skin['eyes'], EYES_AT, 2 * (FACE_ORDER + 1))):
            kind = 'eyes_' if index >= 4 else 'face_'
            w, h, art = read_svg(os.path.join(face_dir, '%s%d.svg' % (kind, index)))
            m = picture_matrix(card, head, at, w, h)
            layers.append((0, order, group(m, art)))
            if kind == 'eyes_':
                _, _, iris = read_svg(os.path.join(face_dir, '%s%d_side.svg' % (kind, index)))
                layers.append((0, order + 1, group(m, recolour_rim(iris, INK))))
    layers.sort(key=lambda l: (l[0], l[1]))
    return [l[2] for l in layers]


def rays(cx, cy, colour, count=14):
    out = []
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        r = 260
        out.append('M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z' % (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0),
                                                          cx + r * math.cos(a1), cy + r * math.sin(a1)))
    return '<path d="%s" fill="%s" fill-opacity="0.22"/>' % (' '.join(out), colour)


def card(skin, theme, locked):
    light, mid, dark, ray = theme
    # The figure spans about x -0.3 .. 0.45 and y 0 .. 2.1 units; it stands on the card's floor.
    s = 104.0
    floor = H - 26
    card_m = matmul(translate(W / 2 - 0.07 * s, floor), scale(s, -s))
    frame = 'M%d,0 H%d Q%d,0 %d,%d V%d Q%d,%d %d,%d H%d Q0,%d 0,%d V%d Q0,0 %d,0 Z' % (
        CORNER, W - CORNER, W, W, CORNER, H - CORNER, W, H, W - CORNER, H, CORNER, H, H - CORNER, CORNER, CORNER)
    inset = 5
    defs = ('<radialGradient id="back" cx="50%%" cy="38%%" r="75%%"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>\n'
            '<linearGradient id="floor" x1="0%%" y1="0%%" x2="0%%" y2="100%%"><stop offset="0" stop-color="%s" '
            'stop-opacity="0"/><stop offset="1" stop-color="%s" stop-opacity="0.55"/></linearGradient>\n'
            % (light, mid, dark, dark, dark))
    body = [
        '<path d="%s" fill="url(#back)"/>' % frame,
        '<g transform="translate(0 0)">%s</g>' % rays(W / 2, H * 0.38, ray),
        '<rect x="%d" y="%d" width="%d" height="%d" fill="url(#floor)"/>' % (inset, H * 0.62, W - 2 * inset,
                                                                          H * 0.38 - inset),
        '<ellipse cx="%.1f" cy="%.1f" rx="62" ry="9" fill="%s" fill-opacity="0.45"/>' % (W / 2, floor + 1, INK),
    ]
    body += figure_layers(skin, card_m, locked)
    # A soft inner edge, then the card's outline on top of everything.
    body.append('<path d="%s" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4" '
                'transform="translate(%d %d) scale(%.4f %.4f)"/>' % (frame, inset, inset, (W - 2 * inset) / W,
                                                                     (H - 2 * inset) / H))
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % (frame, INK))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="-3 -3 %d %d">\n<defs>\n%s'
            '</defs>\n%s\n</svg>\n' % (W + 6, H + 6, W + 6, H + 6, defs, '\n'.join(body)))


def main():
    with open(DATABASE) as f:
        db = json.load(f)
    skins = {s['skinName']: s for s in db['Skins']}
    for fighter in db['Fighters']:
        for outfit in fighter['FighterVisuals']:
            skin = skins[outfit['TheSkin']]
            special = outfit['OutfitType'] in ('Special', 1)
            theme = SPECIAL if special else THEMES[fighter['FighterId']]
            for name, locked in ((outfit['SpriteUnlocked'], False), (outfit['SpriteLocked'], True)):
                path = os.path.join(ART, name + '.svg')
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w') as f:
                    f.write(card(skin, LOCKED if locked else theme, locked))


if __name__ == '__main__':
    main()
