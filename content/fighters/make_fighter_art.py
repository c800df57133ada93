#!/usr/bin/env python3
"""Draws the fighters' part pictures (content/art/fighters/) from the outfit table below.

Every outfit is a folder with four meshes: torso/ (chest, upper_arm), hands/ (forearm, fist),
legs/ (pelvis, thigh, shin, foot) and head/ (head). Each picture comes twice: <part>.svg, the
outfit's art, and <part>_side.svg, the same shapes as a white silhouette with a wide rim, which
the fighter draws behind the art in its side colour. The faces and eyes live in face/.

Part boxes (in arena units, 100 pixels each) must match content/fighters/FighterRig.cpp; a test
checks the sizes. Run: python3 content/fighters/make_fighter_art.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'art', 'fighters')
PPU = 100.0
PAD = 0.06          # room for the side rim around every part
INK = '#1d1a24'     # the art's outline
INK_W = 2.6
RIM_W = 9.0

# Part boxes: width and height in units (the rig places their centres).
BOX = {
    'pelvis': (0.44, 0.26), 'chest': (0.50, 0.62), 'head': (0.46, 0.50),
    'upper_arm': (0.17, 0.38), 'forearm': (0.15, 0.34), 'fist': (0.17, 0.17),
    'thigh': (0.21, 0.50), 'shin': (0.18, 0.46), 'foot': (0.28, 0.12),
}
FACE_BOX = (0.20, 0.22)   # face_0 .. face_3: mouths and brows
EYES_BOX = (0.16, 0.10)   # eyes_4 .. eyes_7


class Svg:
    """Shapes in part units: origin at the box centre, y up."""

    def __init__(self, w, h, side):
        self.w, self.h, self.side = w, h, side
        self.items = []

    def px(self, x, y):
        return ((x + self.w / 2 + PAD) * PPU, (self.h / 2 - y + PAD) * PPU)

    def style(self, fill, stroke=True, width=None):
        if self.side:
            return 'fill="#ffffff" stroke="#ffffff" stroke-width="%.1f" stroke-linejoin="round"' % RIM_W
        s = 'fill="%s"' % fill
        if stroke:
            s += ' stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round"' % (
                INK, width or INK_W)
        return s

    def poly(self, pts, fill, stroke=True, width=None):
        d = ' '.join('%.1f,%.1f' % self.px(x, y) for x, y in pts)
        self.items.append('<polygon points="%s" %s/>' % (d, self.style(fill, stroke, width)))

    def path(self, cmds, fill, stroke=True, width=None):
        # cmds: list of (op, x, y, ...) in units; ops M L Q C Z
        out = []
        for c in cmds:
            op = c[0]
            nums = c[1:]
            pts = []
            for i in range(0, len(nums), 2):
                x, y = self.px(nums[i], nums[i + 1])
                pts.append('%.1f %.1f' % (x, y))
            out.append(op + ' ' + ' '.join(pts))
        self.items.append('<path d="%s" %s/>' % (' '.join(out), self.style(fill, stroke, width)))

    def rect(self, cx, cy, w, h, r, fill, stroke=True, width=None):
        x, y = self.px(cx - w / 2, cy + h / 2)
        self.items.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" %s/>' % (
            x, y, w * PPU, h * PPU, r * PPU, self.style(fill, stroke, width)))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=True, width=None):
        x, y = self.px(cx, cy)
        self.items.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" %s/>' % (
            x, y, rx * PPU, ry * PPU, self.style(fill, stroke, width)))

    def line(self, pts, color=INK, width=None):
        if self.side:
            return
        d = ' '.join('%.1f,%.1f' % self.px(x, y) for x, y in pts)
        self.items.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%.1f" '
                          'stroke-linecap="round" stroke-linejoin="round"/>' % (d, color, width or INK_W))

    def detail(self, fn):
        """Art-only shapes (the rim ignores them)."""
        if not self.side:
            fn()

    def text(self):
        W = (self.w + 2 * PAD) * PPU
        H = (self.h + 2 * PAD) * PPU
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f">\n'
                % (W, H, W, H) + '\n'.join(self.items) + '\n</svg>\n')


def shade(hex_color, k):
    h = hex_color.lstrip('#')
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if k < 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (k - 1)) for c in (r, g, b))
    return '#%02x%02x%02x' % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


# ---- Parts --------------------------------------------------------------------------------

def draw_chest(s, o):
    w, h = BOX['chest']
    top = o['top']
    style = o['topStyle']
    # The torso: broad shoulders narrowing to the waist, facing right.
    body = [('M', -0.21, 0.25), ('Q', -0.24, 0.31, -0.14, 0.31), ('L', 0.15, 0.31), ('Q', 0.25, 0.30, 0.23, 0.22),
            ('L', 0.19, -0.25), ('Q', 0.18, -0.31, 0.10, -0.31), ('L', -0.12, -0.31), ('Q', -0.19, -0.31, -0.19, -0.24),
            ('Z',)]
    if style == 'robe':
        body = [('M', -0.21, 0.25), ('Q', -0.24, 0.31, -0.14, 0.31), ('L', 0.15, 0.31), ('Q', 0.25, 0.30, 0.23, 0.22),
                ('L', 0.22, -0.31), ('L', -0.21, -0.31), ('Z',)]
    s.path(body, top)

    def details():
        t2 = o.get('top2', shade(top, 0.7))
        if style in ('tank', 'vest'):
            # skin at the neck and the arm hole
            s.path([('M', -0.06, 0.31), ('Q', 0.03, 0.18, 0.12, 0.31), ('Z',)], o['skin'], True, 1.8)
        if style == 'hoodie':
            s.path([('M', -0.18, 0.30), ('Q', -0.02, 0.40, 0.14, 0.30), ('Q', 0.02, 0.22, -0.18, 0.30), ('Z',)], t2)
            s.rect(0.04, -0.14, 0.22, 0.12, 0.03, t2)
            s.line([(0.06, 0.26), (0.07, 0.12)], INK, 1.8)
            s.line([(0.10, 0.26), (0.11, 0.14)], INK, 1.8)
        elif style == 'track':
            s.line([(0.05, 0.30), (0.04, -0.30)], INK, 2.0)
            s.rect(-0.09, 0.0, 0.05, 0.60, 0.0, t2, False)
            s.rect(0.13, 0.0, 0.04, 0.56, 0.0, t2, False)
            s.path([('M', -0.04, 0.31), ('L', 0.05, 0.24), ('L', 0.14, 0.31), ('Z',)], t2, True, 1.6)
        elif style == 'tee':
            s.path([('M', -0.03, 0.31), ('Q', 0.05, 0.22, 0.13, 0.31), ('Z',)], o['skin'], True, 1.8)
            if o.get('print'):
                s.ellipse(0.03, 0.02, 0.08, 0.08, o['print'], True, 1.8)
        elif style == 'jersey':
            s.path([('M', -0.05, 0.31), ('L', 0.05, 0.19), ('L', 0.15, 0.31), ('Z',)], o['skin'], True, 1.8)
            s.rect(0.04, -0.02, 0.34, 0.04, 0.0, t2, False)
            num = o.get('number', '7')
            x, y = s.px(0.04, -0.08)
            s.items.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-weight="bold" font-size="17" '
                           'text-anchor="middle" fill="%s" stroke="%s" stroke-width="1">%s</text>' % (
                               x, y, t2, INK, num))
        elif style == 'gi':
            s.path([('M', -0.02, 0.31), ('L', 0.08, 0.05), ('L', 0.16, 0.31), ('Z',)], o['skin'], True, 1.8)
            s.line([(-0.04, 0.30), (0.09, 0.02), (0.12, -0.30)], t2, 3.0)
        elif style == 'robe':
            s.path([('M', -0.20, 0.24), ('L', 0.22, -0.10), ('L', 0.22, -0.20), ('L', -0.20, 0.14), ('Z',)], t2, True, 1.8)
            s.path([('M', -0.03, 0.31), ('Q', 0.05, 0.22, 0.13, 0.31), ('Z',)], o['skin'], True, 1.8)
        elif style == 'suit':
            s.path([('M', -0.04, 0.31), ('L', 0.06, -0.05), ('L', 0.16, 0.31), ('Z',)], o.get('shirt', '#f2f2f2'), True, 1.8)
            s.path([('M', 0.05, 0.27), ('L', 0.09, 0.27), ('L', 0.10, -0.02), ('L', 0.06, -0.07), ('L', 0.03, -0.02),
                    ('Z',)], o.get('tie', '#b02030'), True, 1.6)
            s.line([(-0.05, 0.31), (0.02, 0.05), (0.04, -0.30)], INK, 2.0)
            s.line([(0.17, 0.31), (0.12, 0.05)], INK, 2.0)
        elif style == 'jacket':
            s.line([(0.07, 0.30), (0.06, -0.30)], INK, 2.2)
            s.path([('M', -0.02, 0.31), ('L', 0.06, 0.12), ('L', 0.15, 0.31), ('Z',)], t2, True, 1.8)
            s.rect(-0.08, -0.12, 0.08, 0.05, 0.01, t2, True, 1.5)
        elif style == 'overalls':
            s.rect(0.03, -0.10, 0.30, 0.40, 0.04, t2, True, 2.0)
            s.line([(-0.07, 0.10), (-0.09, 0.31)], t2, 4.0)
            s.line([(0.13, 0.10), (0.15, 0.31)], t2, 4.0)
            s.ellipse(0.03, -0.02, 0.03, 0.03, '#e8c040', True, 1.4)
        elif style == 'poncho':
            s.path([('M', -0.24, 0.22), ('L', 0.25, 0.22), ('L', 0.21, -0.05), ('L', 0.02, -0.18), ('L', -0.19, -0.05),
                    ('Z',)], t2, True, 2.0)
            for x in (-0.12, -0.02, 0.08, 0.18):
                s.line([(x, 0.16), (x + 0.03, 0.10), (x + 0.06, 0.16)], o.get('pattern', '#f0e0b0'), 2.2)
        elif style == 'coat':
            s.line([(0.08, 0.30), (0.07, -0.30)], INK, 2.0)
            for y in (0.12, -0.04, -0.20):
                s.ellipse(0.12, y, 0.018, 0.018, t2, True, 1.2)
            s.path([('M', -0.06, 0.33), ('Q', 0.05, 0.24, 0.18, 0.33), ('L', 0.16, 0.24), ('Q', 0.05, 0.16, -0.05, 0.24),
                    ('Z',)], o.get('scarf', '#c03030'), True, 1.8)
        elif style == 'uniform':
            s.line([(0.07, 0.30), (0.07, -0.30)], INK, 2.0)
            for y in (0.16, 0.02, -0.12):
                s.ellipse(0.11, y, 0.02, 0.02, '#f0c838', True, 1.2)
            s.rect(-0.05, 0.26, 0.12, 0.04, 0.01, '#f0c838', True, 1.2)
        elif style == 'shirt':
            s.path([('M', -0.02, 0.31), ('L', 0.06, 0.20), ('L', 0.14, 0.31), ('Z',)], '#ffffff', True, 1.6)
            if o.get('tie'):
                s.path([('M', 0.05, 0.26), ('L', 0.08, 0.26), ('L', 0.09, 0.0), ('L', 0.065, -0.04), ('L', 0.04, 0.0),
                        ('Z',)], o['tie'], True, 1.5)
            if o.get('lanyard'):
                s.line([(-0.02, 0.30), (0.06, 0.04), (0.14, 0.30)], o['lanyard'], 2.0)
                s.rect(0.06, -0.03, 0.07, 0.09, 0.01, '#ffffff', True, 1.4)
        elif style == 'sweater':
            s.path([('M', -0.02, 0.31), ('L', 0.06, 0.16), ('L', 0.14, 0.31), ('Z',)], '#ffffff', True, 1.6)
            for y in (-0.05, -0.15, -0.25):
                s.line([(-0.17, y), (0.19, y)], t2, 2.0)
        elif style == 'flight':
            s.rect(0.05, 0.05, 0.10, 0.34, 0.02, t2, True, 1.6)
            s.ellipse(-0.08, 0.16, 0.05, 0.05, o.get('patch', '#e04040'), True, 1.6)
        elif style == 'armor':
            s.path([('M', -0.16, 0.22), ('L', 0.18, 0.22), ('L', 0.14, -0.05), ('L', 0.02, -0.12), ('L', -0.12, -0.05),
                    ('Z',)], t2, True, 2.0)
            s.ellipse(0.02, 0.06, 0.05, 0.05, o.get('core', '#60e0ff'), True, 1.6)
        elif style == 'dress':
            s.path([('M', -0.04, 0.31), ('Q', 0.06, 0.20, 0.15, 0.31), ('Z',)], o['skin'], True, 1.6)
            s.path([('M', -0.18, -0.08), ('Q', 0.02, -0.02, 0.20, -0.08)], 'none', True, 2.0)
        elif style == 'glam':
            for i, (x, y) in enumerate([(-0.1, 0.2), (0.08, 0.15), (-0.02, -0.02), (0.14, -0.12), (-0.12, -0.18)]):
                s.poly([(x, y + 0.04), (x + 0.015, y + 0.01), (x + 0.04, y), (x + 0.015, y - 0.01), (x, y - 0.04),
                        (x - 0.015, y - 0.01), (x - 0.04, y), (x - 0.015, y + 0.01)], '#fff6b0', True, 1.0)
        if o.get('chain'):
            s.path([('M', -0.04, 0.30), ('Q', 0.05, 0.02, 0.15, 0.30)], 'none', True, 1.0)
            s.line([(-0.04, 0.30), (0.00, 0.13), (0.05, 0.06), (0.10, 0.13), (0.15, 0.30)], o['chain'], 4.0)
            s.ellipse(0.05, 0.04, 0.04, 0.04, o['chain'], True, 1.6)
        if o.get('badge'):
            s.poly([(-0.08, 0.16), (-0.06, 0.11), (-0.01, 0.11), (-0.05, 0.08), (-0.03, 0.03), (-0.08, 0.06),
                    (-0.13, 0.03), (-0.11, 0.08), (-0.15, 0.11), (-0.10, 0.11)], o['badge'], True, 1.4)
        if o.get('strap'):
            s.line([(-0.19, 0.28), (0.19, -0.26)], o['strap'], 5.0)
    s.detail(details)


def draw_upper_arm(s, o):
    sleeve = o.get('sleeve', 'long')
    color = o.get('sleeveColor', o['top'])
    if sleeve == 'none':
        s.rect(0, -0.005, 0.135, 0.36, 0.065, o['skin'])
        return
    if sleeve == 'short':
        s.rect(0, -0.005, 0.135, 0.36, 0.065, o['skin'])
        s.rect(0, 0.07, 0.16, 0.22, 0.06, color)
        return
    s.rect(0, -0.005, 0.155, 0.37, 0.07, color)
    s.detail(lambda: o.get('stripe') and s.line([(0.045, 0.15), (0.045, -0.15)], o['stripe'], 3.0))


def draw_forearm(s, o):
    sleeve = o.get('sleeve', 'long')
    color = o.get('sleeveColor', o['top'])
    if sleeve == 'long':
        s.rect(0, 0.0, 0.14, 0.33, 0.06, color)
        s.detail(lambda: s.rect(0, -0.13, 0.145, 0.05, 0.02, o.get('cuff', shade(color, 0.75)), True, 1.6))
        s.detail(lambda: o.get('stripe') and s.line([(0.04, 0.13), (0.04, -0.08)], o['stripe'], 3.0))
    else:
        s.rect(0, 0.0, 0.12, 0.33, 0.055, o['skin'])
        if o.get('wrap'):
            s.detail(lambda: [s.line([(-0.05, y), (0.05, y + 0.03)], o['wrap'], 3.2) for y in (-0.12, -0.07, -0.02)])


def draw_fist(s, o):
    g = o.get('gloves') or o['skin']
    s.rect(0.0, 0.0, 0.16, 0.15, 0.05, g)

    def knuckles():
        for x in (-0.04, 0.0, 0.04):
            s.line([(x, 0.045), (x, 0.0)], shade(g, 0.55), 1.6)
        s.rect(-0.065, -0.01, 0.05, 0.09, 0.02, shade(g, 1.15), True, 1.4)
        if o.get('wrap') and not o.get('gloves'):
            s.line([(-0.07, -0.05), (0.07, -0.03)], o['wrap'], 3.0)
    s.detail(knuckles)


def draw_pelvis(s, o):
    pants = o['pants']
    if o.get('pantsStyle') == 'robe':
        s.path([('M', -0.21, 0.12), ('L', 0.21, 0.12), ('L', 0.23, -0.13), ('L', -0.23, -0.13), ('Z',)], o['top'])
    else:
        s.path([('M', -0.19, 0.12), ('L', 0.19, 0.12), ('Q', 0.22, -0.04, 0.17, -0.12), ('L', -0.17, -0.12),
                ('Q', -0.22, -0.04, -0.19, 0.12), ('Z',)], pants)

    def details():
        belt = o.get('belt')
        if belt:
            s.rect(0.0, 0.085, 0.40, 0.07, 0.02, belt, True, 1.8)
            if o.get('beltKnot'):
                s.line([(0.08, 0.08), (0.12, -0.06)], belt, 4.0)
                s.line([(0.10, 0.08), (0.16, -0.05)], belt, 4.0)
            elif o.get('buckle'):
                s.rect(0.10, 0.085, 0.07, 0.06, 0.01, o['buckle'], True, 1.4)
    s.detail(details)


def draw_thigh(s, o):
    style = o.get('pantsStyle', 'long')
    if style == 'robe':
        s.rect(0, 0.0, 0.20, 0.49, 0.05, o['top'])
        return
    if style == 'shorts':
        s.rect(0, -0.03, 0.15, 0.44, 0.07, o['skin'])
        s.rect(0, 0.08, 0.205, 0.30, 0.05, o['pants'])
        s.detail(lambda: o.get('pantsStripe') and s.line([(0.07, 0.2), (0.07, -0.05)], o['pantsStripe'], 3.0))
        return
    s.rect(0, 0.0, 0.195, 0.49, 0.08, o['pants'])

    def details():
        if o.get('pantsStripe'):
            s.line([(0.07, 0.22), (0.07, -0.22)], o['pantsStripe'], 3.0)
        if o.get('torn'):
            s.path([('M', -0.04, -0.08), ('L', 0.03, -0.06), ('L', 0.0, -0.14), ('Z',)], o['skin'], True, 1.4)
        if o.get('kneePad'):
            s.rect(0.02, -0.19, 0.17, 0.09, 0.03, o['kneePad'], True, 1.6)
    s.detail(details)


def draw_shin(s, o):
    style = o.get('pantsStyle', 'long')
    if style == 'shorts':
        s.rect(0, 0.0, 0.13, 0.45, 0.06, o['skin'])
        s.detail(lambda: s.rect(0, -0.15, 0.14, 0.14, 0.03, o.get('socks', '#f4f4f4'), True, 1.8))
        return
    color = o['top'] if style == 'robe' else o['pants']
    s.rect(0, 0.0, 0.165, 0.45, 0.07, color)

    def details():
        if o.get('pantsStripe'):
            s.line([(0.06, 0.2), (0.06, -0.2)], o['pantsStripe'], 3.0)
        if o.get('boots'):
            s.rect(0.0, -0.12, 0.175, 0.22, 0.04, o['boots'], True, 2.0)
        if style == 'robe' or o.get('wraps'):
            s.rect(0, -0.17, 0.17, 0.08, 0.02, o.get('wraps', shade(color, 0.8)), True, 1.6)
    s.detail(details)


def draw_foot(s, o):
    shoe = o['shoes']
    if o.get('barefoot'):
        s.path([('M', -0.09, 0.05), ('L', 0.04, 0.05), ('Q', 0.13, 0.02, 0.13, -0.04), ('L', -0.10, -0.05), ('Z',)],
               o['skin'])
        return
    s.path([('M', -0.11, 0.05), ('L', 0.03, 0.05), ('Q', 0.14, 0.03, 0.135, -0.035), ('L', -0.12, -0.05),
            ('Q', -0.14, 0.0, -0.11, 0.05), ('Z',)], shoe)

    def details():
        s.line([(-0.125, -0.035), (0.13, -0.03)], o.get('sole', '#f4f4f4'), 3.2)
        if o.get('laces'):
            s.line([(-0.01, 0.045), (0.04, 0.02)], o['laces'], 2.0)
    s.detail(details)


def draw_head(s, o):
    skin = o['skin']
    hat = o.get('hat')
    hair = o.get('hair', 'short')
    hc = o.get('hairColor', '#2a1e18')
    # Back hair behind the head.
    if hair == 'long':
        s.path([('M', -0.16, 0.12), ('Q', -0.22, -0.10, -0.13, -0.22), ('L', 0.02, -0.10), ('Z',)], hc)
    if hair == 'bun':
        s.ellipse(-0.16, 0.14, 0.06, 0.06, hc)
    if hat and hat[0] == 'hood':
        s.path([('M', -0.20, 0.05), ('Q', -0.22, 0.24, 0.0, 0.24), ('Q', 0.20, 0.24, 0.18, 0.06), ('L', 0.18, -0.16),
                ('L', -0.18, -0.20), ('Z',)], hat[1])
    if hat and hat[0] == 'veil':
        s.path([('M', -0.10, 0.20), ('Q', -0.25, 0.05, -0.20, -0.24), ('L', -0.02, -0.12), ('Z',)], hat[1], True, 1.6)
    # Ear, head and jaw, facing right.
    s.path([('M', -0.12, 0.12), ('Q', -0.13, 0.20, 0.0, 0.20), ('Q', 0.13, 0.20, 0.15, 0.08), ('L', 0.17, 0.02),
            ('L', 0.155, -0.01), ('Q', 0.15, -0.13, 0.06, -0.16), ('Q', -0.04, -0.19, -0.10, -0.10),
            ('Q', -0.14, 0.0, -0.12, 0.12), ('Z',)], skin)

    def details():
        s.ellipse(-0.03, 0.0, 0.035, 0.05, shade(skin, 0.85), True, 1.6)
        if o.get('beard'):
            s.path([('M', -0.02, -0.02), ('Q', 0.0, -0.19, 0.10, -0.15), ('Q', 0.16, -0.10, 0.155, -0.02),
                    ('Q', 0.08, -0.06, -0.02, -0.02), ('Z',)], o['beard'], True, 1.8)
        if o.get('moustache'):
            s.path([('M', 0.05, -0.045), ('Q', 0.12, -0.02, 0.17, -0.07), ('Q', 0.12, -0.07, 0.05, -0.065), ('Z',)],
                   o['moustache'], True, 1.4)
        if o.get('glasses'):
            s.rect(0.10, 0.045, 0.09, 0.06, 0.015, 'none', True, 2.0)
            s.line([(0.05, 0.05), (-0.03, 0.06)], INK, 1.8)
        if o.get('greenSkin'):
            s.line([(0.0, 0.15), (0.05, 0.10), (0.02, 0.06)], shade(skin, 0.6), 1.4)
    s.detail(details)

    # Hair on top.
    if not (hat and hat[0] in ('helmet', 'hood')):
        if hair == 'short':
            s.path([('M', -0.13, 0.10), ('Q', -0.14, 0.23, 0.02, 0.23), ('Q', 0.14, 0.23, 0.15, 0.12), ('Q', 0.06, 0.16,
                    0.0, 0.12), ('Q', -0.06, 0.15, -0.08, 0.06), ('Z',)], hc)
        elif hair == 'spiky':
            s.poly([(-0.14, 0.06), (-0.18, 0.20), (-0.08, 0.19), (-0.06, 0.30), (0.02, 0.21), (0.08, 0.29), (0.10, 0.19),
                    (0.19, 0.20), (0.14, 0.10), (0.04, 0.14), (-0.06, 0.10)], hc)
        elif hair == 'mohawk':
            s.path([('M', -0.10, 0.15), ('L', -0.08, 0.32), ('L', 0.0, 0.27), ('L', 0.04, 0.36), ('L', 0.09, 0.25),
                    ('L', 0.12, 0.16), ('Q', 0.0, 0.21, -0.10, 0.15), ('Z',)], hc)
        elif hair == 'afro':
            s.ellipse(-0.01, 0.15, 0.19, 0.13, hc)
        elif hair == 'slick':
            s.path([('M', -0.13, 0.08), ('Q', -0.12, 0.24, 0.05, 0.23), ('Q', 0.17, 0.21, 0.16, 0.12),
                    ('Q', 0.02, 0.17, -0.09, 0.06), ('Z',)], hc)
        elif hair == 'long':
            s.path([('M', -0.14, 0.08), ('Q', -0.14, 0.24, 0.03, 0.23), ('Q', 0.15, 0.22, 0.16, 0.10),
                    ('Q', 0.04, 0.17, -0.02, 0.12), ('Q', -0.08, 0.05, -0.10, -0.02), ('Z',)], hc)
        elif hair == 'bun':
            s.path([('M', -0.13, 0.09), ('Q', -0.13, 0.22, 0.02, 0.22), ('Q', 0.14, 0.22, 0.15, 0.12),
                    ('Q', 0.02, 0.16, -0.10, 0.06), ('Z',)], hc)
    # Headwear.
    if hat:
        kind = hat[0]
        c = hat[1]
        if kind == 'cap':
            s.path([('M', -0.14, 0.10), ('Q', -0.13, 0.25, 0.02, 0.25), ('Q', 0.14, 0.25, 0.15, 0.11), ('Z',)], c)
            s.path([('M', 0.10, 0.12), ('L', 0.26, 0.10), ('Q', 0.24, 0.07, 0.12, 0.08), ('Z',)], hat[2])
        elif kind == 'backcap':
            s.path([('M', -0.14, 0.10), ('Q', -0.13, 0.25, 0.02, 0.25), ('Q', 0.14, 0.25, 0.15, 0.11), ('Z',)], c)
            s.path([('M', -0.10, 0.12), ('L', -0.25, 0.09), ('Q', -0.22, 0.06, -0.11, 0.08), ('Z',)], hat[2])
        elif kind == 'beanie':
            s.path([('M', -0.15, 0.09), ('Q', -0.14, 0.28, 0.02, 0.28), ('Q', 0.16, 0.27, 0.16, 0.10), ('Z',)], c)
            s.rect(0.005, 0.105, 0.32, 0.06, 0.02, hat[2] if len(hat) > 2 else shade(c, 0.8))
        elif kind == 'bandana':
            s.path([('M', -0.14, 0.09), ('Q', -0.13, 0.24, 0.02, 0.24), ('Q', 0.14, 0.24, 0.15, 0.11), ('Z',)], c)
            s.path([('M', -0.13, 0.12), ('L', -0.24, 0.02), ('L', -0.19, 0.0), ('L', -0.12, 0.07), ('Z',)], c)
            s.detail(lambda: [s.ellipse(x, 0.18, 0.012, 0.012, '#ffffff', False) for x in (-0.06, 0.0, 0.06)])
        elif kind == 'headband':
            s.rect(0.01, 0.13, 0.30, 0.05, 0.015, c)
            s.path([('M', -0.13, 0.14), ('L', -0.24, 0.06), ('L', -0.22, 0.02), ('L', -0.12, 0.11), ('Z',)], c)
        elif kind == 'cowboy':
            s.path([('M', -0.11, 0.13), ('Q', -0.11, 0.31, 0.01, 0.30), ('Q', 0.13, 0.31, 0.12, 0.13), ('Z',)], c)
            s.path([('M', -0.25, 0.14), ('Q', 0.0, 0.07, 0.26, 0.15), ('Q', 0.0, 0.12, -0.25, 0.14), ('Z',)], c)
            s.detail(lambda: s.rect(0.005, 0.155, 0.235, 0.03, 0.0, hat[2] if len(hat) > 2 else shade(c, 0.6), False))
        elif kind == 'wide':
            s.path([('M', -0.10, 0.13), ('Q', -0.08, 0.27, 0.01, 0.27), ('Q', 0.11, 0.27, 0.12, 0.13), ('Z',)], c)
            s.path([('M', -0.28, 0.12), ('Q', 0.0, 0.18, 0.29, 0.12), ('L', 0.20, 0.09), ('Q', 0.0, 0.13, -0.20, 0.09),
                    ('Z',)], c)
        elif kind == 'peaked':
            s.path([('M', -0.15, 0.12), ('Q', -0.16, 0.27, 0.02, 0.27), ('Q', 0.17, 0.27, 0.16, 0.13), ('Z',)], c)
            s.rect(0.0, 0.14, 0.32, 0.05, 0.01, hat[2], True, 1.8)
            s.path([('M', 0.10, 0.125), ('L', 0.25, 0.09), ('L', 0.12, 0.10), ('Z',)], INK, True, 1.2)
            s.detail(lambda: s.ellipse(0.06, 0.21, 0.025, 0.025, '#f0c838', True, 1.2))
        elif kind == 'flatcap':
            s.path([('M', -0.15, 0.11), ('Q', -0.12, 0.25, 0.06, 0.24), ('Q', 0.20, 0.22, 0.23, 0.12),
                    ('L', 0.12, 0.11), ('Z',)], c)
            s.detail(lambda: [s.line([(x, 0.13), (x + 0.03, 0.22)], shade(c, 0.7), 1.6) for x in (-0.08, 0.0, 0.08)])
        elif kind == 'helmet':
            s.ellipse(0.0, 0.03, 0.19, 0.21, c)
            s.path([('M', 0.02, 0.12), ('Q', 0.17, 0.13, 0.18, 0.0), ('Q', 0.17, -0.08, 0.05, -0.08), ('Z',)], hat[2])
            s.detail(lambda: s.line([(0.07, 0.08), (0.13, 0.07)], '#ffffff', 2.0))
            s.detail(lambda: s.rect(-0.12, 0.19, 0.03, 0.1, 0.01, hat[3] if len(hat) > 3 else '#ff4040', True, 1.4))
        elif kind == 'catears':
            s.poly([(-0.12, 0.16), (-0.10, 0.33), (-0.02, 0.20)], c)
            s.poly([(0.03, 0.21), (0.10, 0.34), (0.13, 0.15)], c)
            s.detail(lambda: s.poly([(-0.095, 0.19), (-0.09, 0.28), (-0.04, 0.205)], '#f0a0b0', False))
            if len(hat) > 2:
                s.path([('M', 0.0, 0.02), ('L', 0.17, 0.02), ('L', 0.155, -0.10), ('Q', 0.08, -0.16, 0.0, -0.12),
                        ('Z',)], hat[2], True, 2.0)
        elif kind == 'witch':
            s.path([('M', -0.25, 0.13), ('Q', 0.0, 0.08, 0.25, 0.14), ('Q', 0.0, 0.11, -0.25, 0.13), ('Z',)], c)
            s.path([('M', -0.12, 0.13), ('L', -0.14, 0.30), ('Q', -0.14, 0.42, -0.26, 0.44), ('Q', -0.02, 0.42,
                    0.02, 0.30), ('L', 0.12, 0.14), ('Z',)], c)
            s.detail(lambda: s.rect(0.0, 0.155, 0.23, 0.04, 0.0, hat[2], False))
        elif kind == 'crown':
            s.poly([(-0.12, 0.16), (-0.13, 0.30), (-0.07, 0.23), (-0.02, 0.32), (0.04, 0.23), (0.09, 0.31), (0.12, 0.17)],
                   c)
            s.detail(lambda: s.ellipse(-0.02, 0.20, 0.02, 0.02, '#d02050', True, 1.2))
        elif kind == 'hood':
            s.detail(lambda: s.path([('M', 0.0, 0.10), ('Q', 0.12, 0.14, 0.16, 0.06), ('L', 0.155, -0.12),
                                     ('Q', 0.08, -0.16, 0.0, -0.14), ('Z',)], skin, True, 1.8))
            if len(hat) > 2:
                s.detail(lambda: s.path([('M', 0.0, 0.02), ('L', 0.165, 0.02), ('L', 0.155, -0.12),
                                         ('Q', 0.08, -0.16, 0.0, -0.14), ('Z',)], hat[2], True, 1.8))
        elif kind == 'headset':
            s.path([('M', -0.12, 0.08), ('Q', -0.12, 0.27, 0.02, 0.26), ('Q', 0.12, 0.25, 0.10, 0.10)], 'none', True, 3.4)
            s.rect(-0.04, 0.02, 0.07, 0.10, 0.02, c, True, 1.8)
            s.detail(lambda: s.line([(-0.02, -0.02), (0.08, -0.09)], INK, 2.0))
        elif kind == 'veil':
            s.detail(lambda: [s.ellipse(x, 0.19, 0.025, 0.025, '#ffffff', True, 1.2) for x in (-0.06, 0.0, 0.06)])


DRAW = {'chest': draw_chest, 'upper_arm': draw_upper_arm, 'forearm': draw_forearm, 'fist': draw_fist,
        'pelvis': draw_pelvis, 'thigh': draw_thigh, 'shin': draw_shin, 'foot': draw_foot, 'head': draw_head}
MESHES = {'torso': ['chest', 'upper_arm'], 'hands': ['forearm', 'fist'], 'legs': ['pelvis', 'thigh', 'shin', 'foot'],
          'head': ['head']}


# ---- Faces --------------------------------------------------------------------------------

def draw_face(s, i):
    # Brows above the eyes and the mouth below, placed on the head by the rig; ink only.
    if i == 0:    # cocky grin
        s.path([('M', -0.02, -0.085), ('Q', 0.03, -0.115, 0.075, -0.07)], 'none', True, 2.6)
        s.line([(-0.005, 0.065), (0.075, 0.08)], INK, 3.2)
    elif i == 1:  # gritted teeth
        s.rect(0.035, -0.085, 0.075, 0.032, 0.008, '#ffffff', True, 1.8)
        s.line([(-0.01, 0.09), (0.075, 0.06)], INK, 3.4)
    elif i == 2:  # stern line
        s.line([(0.0, -0.085), (0.07, -0.09)], INK, 2.6)
        s.line([(-0.01, 0.08), (0.075, 0.065)], INK, 3.6)
    else:         # shout
        s.ellipse(0.035, -0.085, 0.032, 0.024, '#6a1020', True, 2.0)
        s.line([(-0.02, 0.095), (0.075, 0.055)], INK, 3.6)


def draw_eyes(s, i, side):
    # The iris is the side layer: it takes the fighter's side colour.
    if side:
        s.side = False
        s.ellipse(0.03, 0.0, 0.018, 0.022, '#ffffff', False)
        s.side = True
        return
    if i == 4:    # focused
        s.ellipse(0.03, 0.0, 0.032, 0.03, '#ffffff', True, 1.8)
    elif i == 5:  # angry
        s.path([('M', -0.0, 0.015), ('L', 0.065, -0.005), ('Q', 0.05, -0.035, 0.015, -0.03), ('Z',)], '#ffffff', True, 1.8)
    elif i == 6:  # narrowed
        s.rect(0.03, -0.003, 0.07, 0.03, 0.01, '#ffffff', True, 1.8)
    else:         # wide
        s.ellipse(0.03, 0.0, 0.036, 0.038, '#ffffff', True, 1.8)


# ---- Outfits ------------------------------------------------------------------------------

SKIN_A, SKIN_B, SKIN_C, SKIN_D = '#f1c8a0', '#d9a577', '#a8734a', '#6f4a32'
OUTFITS = {
    # Rico, the street kid
    'rico_hoodie': dict(skin=SKIN_B, hair='short', hairColor='#2a1e18', hat=('backcap', '#e8e8e8', '#2a6fd0'),
                        top='#3a78d8', top2='#2c5aa8', topStyle='hoodie', pants='#3b3f4a', shoes='#f2f2f2',
                        sole='#d23a3a', gloves='#d23a3a'),
    'rico_tracksuit': dict(skin=SKIN_B, hair='short', hairColor='#2a1e18', top='#1e8a4a', top2='#f4f4f4',
                           topStyle='track', stripe='#f4f4f4', pants='#1e8a4a', pantsStripe='#f4f4f4',
                           shoes='#202020', sole='#f4f4f4', gloves='#f4f4f4'),
    'rico_skater': dict(skin=SKIN_B, hair='long', hairColor='#4a2e1a', hat=('beanie', '#e86a1a', '#b84e10'),
                        top='#7a4fb8', topStyle='tee', sleeve='short', print='#f0d040', pants='#6a8cb8',
                        kneePad='#303030', shoes='#303030', sole='#f4f4f4', wrap='#f4f4f4'),
    'rico_point_guard': dict(skin=SKIN_B, hair='short', hairColor='#1a1410', hat=('headband', '#f4f4f4'),
                             top='#e8a020', top2='#8a2be2', topStyle='jersey', number='23', sleeve='none',
                             pants='#e8a020', pantsStyle='shorts', pantsStripe='#8a2be2', socks='#f4f4f4',
                             shoes='#8a2be2', sole='#f4f4f4', wrap='#f4f4f4'),
    'rico_gold_chain': dict(skin=SKIN_B, hair='slick', hairColor='#1a1410', top='#202020', topStyle='tee',
                            sleeve='short', chain='#f0c030', pants='#f0f0f0', shoes='#f0c030', sole='#202020',
                            gloves='#f0c030'),
    'rico_street_king': dict(skin=SKIN_B, hair='short', hairColor='#1a1410', hat=('crown', '#f0c030'),
                             top='#8a1e2e', top2='#f0c030', topStyle='jacket', stripe='#f0c030', chain='#f0c030',
                             pants='#202020', pantsStripe='#f0c030', shoes='#f4f4f4', sole='#f0c030',
                             gloves='#8a1e2e'),
    # Pixel, the cosplayer
    'pixel_space_ranger': dict(skin=SKIN_A, hair='bun', hairColor='#d04a8a',
                               hat=('helmet', '#f4f4f4', '#7ad0f0', '#40d060'), top='#f4f4f4', top2='#40d060',
                               topStyle='armor', core='#7ad0f0', stripe='#8a40d0', pants='#8a40d0',
                               boots='#40d060', shoes='#40d060', sole='#f4f4f4', gloves='#40d060'),
    'pixel_cat_ninja': dict(skin=SKIN_A, hair='long', hairColor='#202020', hat=('catears', '#202020', '#303848'),
                            top='#303848', top2='#e04070', topStyle='gi', pants='#303848', belt='#e04070',
                            beltKnot=True, wraps='#e04070', shoes='#202020', sole='#505050', gloves='#303848'),
    'pixel_mecha_pilot': dict(skin=SKIN_A, hair='spiky', hairColor='#f08a20', top='#f4f4f4', top2='#e03a3a',
                              topStyle='flight', patch='#3a6ae0', stripe='#e03a3a', pants='#f4f4f4',
                              pantsStripe='#e03a3a', boots='#e03a3a', shoes='#e03a3a', sole='#303030',
                              gloves='#303030', belt='#303030', buckle='#f0c030'),
    'pixel_moon_witch': dict(skin=SKIN_A, hair='long', hairColor='#b0b8f0', hat=('witch', '#3a2a6a', '#f0d040'),
                             top='#3a2a6a', topStyle='dress', pants='#3a2a6a', pantsStyle='robe', shoes='#202020',
                             sole='#7a5ad0', gloves='#f4f4f4', sleeveColor='#3a2a6a', badge='#f0d040'),
    'pixel_tv_star': dict(skin=SKIN_A, hair='afro', hairColor='#f0d040', top='#e040c0', top2='#40e0f0',
                          topStyle='glam', stripe='#40e0f0', pants='#e040c0', pantsStripe='#40e0f0',
                          shoes='#40e0f0', sole='#f4f4f4', gloves='#f4f4f4'),
    'pixel_zombie_bride': dict(skin='#a8c890', greenSkin=True, hair='long', hairColor='#403040',
                               hat=('veil', '#f4f4f4'), top='#f4f4f4', topStyle='dress', sleeve='none',
                               pants='#e8e8e8', pantsStyle='robe', shoes='#909090', sole='#f4f4f4', torn=True),
    # Sensei Tao, the martial artist
    'tao_white_gi': dict(skin=SKIN_C, hair='bun', hairColor='#e8e8e8', beard='#e8e8e8', top='#f4f4f4',
                         top2='#d0d0d0', topStyle='gi', pants='#f4f4f4', belt='#202020', beltKnot=True,
                         barefoot=True, shoes='#f4f4f4', wrap='#f4f4f4'),
    'tao_black_belt': dict(skin=SKIN_C, hair='bun', hairColor='#e8e8e8', beard='#e8e8e8', hat=('headband', '#d02020'),
                           top='#202020', top2='#505050', topStyle='gi', pants='#202020', belt='#d02020',
                           beltKnot=True, barefoot=True, shoes='#202020', wrap='#d02020'),
    'tao_monk_robe': dict(skin=SKIN_C, hair='bald', beard='#e8e8e8', top='#e8801a', top2='#a8401a',
                          topStyle='robe', sleeveColor='#e8801a', pants='#e8801a', pantsStyle='robe',
                          barefoot=True, shoes='#e8801a', wrap='#f0d8a0'),
    'tao_golden_dragon': dict(skin=SKIN_C, hair='bun', hairColor='#e8e8e8', beard='#e8e8e8', top='#f0c030',
                              top2='#c02020', topStyle='gi', stripe='#c02020', pants='#c02020', belt='#f0c030',
                              beltKnot=True, shoes='#202020', sole='#f0c030', gloves='#f0c030'),
    'tao_shadow_master': dict(skin=SKIN_C, hair='bald', hat=('hood', '#1a1a24', '#1a1a24'), top='#1a1a24',
                              top2='#3a3a4a', topStyle='gi', pants='#1a1a24', belt='#6a40a0', beltKnot=True,
                              wraps='#3a3a4a', shoes='#1a1a24', sole='#3a3a4a', gloves='#3a3a4a'),
    # Desert street
    'desert_sand_punk': dict(skin=SKIN_B, hair='mohawk', hairColor='#e04040', top='#6a4a30', topStyle='vest',
                             sleeve='none', pants='#4a6a9a', torn=True, shoes='#3a2a20', sole='#2a2020',
                             wrap='#d8c090'),
    'desert_biker': dict(skin=SKIN_A, hair='short', hairColor='#5a3a20', hat=('bandana', '#c02828'),
                         beard='#5a3a20', top='#2a2a2a', top2='#505050', topStyle='jacket', pants='#3a4a6a',
                         boots='#2a2a2a', shoes='#2a2a2a', sole='#606060', gloves='#2a2a2a', belt='#505050',
                         buckle='#c0c0c0'),
    'desert_drifter': dict(skin=SKIN_C, hair='long', hairColor='#3a2a20', hat=('wide', '#a8804a'),
                           top='#c86a3a', top2='#8a3a2a', topStyle='poncho', pattern='#f0e0b0', pants='#8a7050',
                           boots='#5a3a20', shoes='#5a3a20', sole='#3a2a20', wrap='#d8c090'),
    'desert_mechanic': dict(skin=SKIN_D, hair='short', hairColor='#1a1410', hat=('cap', '#3a6ab0', '#2a4a80'),
                            top='#d8d0c0', topStyle='overalls', top2='#3a6ab0', sleeve='short', pants='#3a6ab0',
                            shoes='#4a3a2a', sole='#2a2a2a', gloves='#e0a020'),
    'desert_the_sheriff': dict(skin=SKIN_A, hair='short', hairColor='#8a6a4a', moustache='#8a6a4a',
                               hat=('cowboy', '#6a4a2a', '#2a1a10'), top='#c8a870', top2='#8a6a4a',
                               topStyle='shirt', badge='#f0c838', pants='#4a5a7a', boots='#6a4a2a',
                               shoes='#6a4a2a', sole='#3a2a1a', belt='#4a3020', buckle='#f0c838',
                               gloves='#6a4a2a'),
    # Office
    'office_intern': dict(skin=SKIN_A, hair='spiky', hairColor='#c89a50', top='#9ac0e8', topStyle='shirt',
                          sleeve='short', lanyard='#3a6ae0', tie='#3a6ae0', pants='#5a5a6a', shoes='#3a2a20',
                          sole='#2a2a2a'),
    'office_accountant': dict(skin=SKIN_B, hair='slick', hairColor='#3a3a3a', glasses=True, top='#7a8a5a',
                              top2='#5a6a3a', topStyle='sweater', sleeveColor='#f4f4f4', pants='#4a4a52',
                              shoes='#2a2a2a', sole='#1a1a1a'),
    'office_it_guy': dict(skin=SKIN_A, hair='afro', hairColor='#6a3a1a', beard='#6a3a1a',
                          hat=('headset', '#303030'), top='#505a6a', top2='#3a4250', topStyle='hoodie',
                          pants='#3a4a6a', shoes='#e8e8e8', sole='#a0a0a0'),
    'office_manager': dict(skin=SKIN_C, hair='short', hairColor='#2a2a2a', top='#3a3a48', topStyle='suit',
                           tie='#c02a3a', pants='#3a3a48', shoes='#1a1a1a', sole='#101010', cuff='#f4f4f4'),
    'office_the_ceo': dict(skin=SKIN_A, hair='slick', hairColor='#d8d8d8', top='#181820', topStyle='suit',
                           tie='#f0c030', shirt='#e8e0f0', chain=None, pants='#181820', shoes='#3a1a10',
                           sole='#101010', cuff='#f0c030', gloves='#202020'),
    # Train station
    'station_porter': dict(skin=SKIN_D, hair='short', hairColor='#1a1410', hat=('cap', '#b02a2a', '#701a1a'),
                           top='#b02a2a', top2='#f0c030', topStyle='uniform', pants='#2a2a3a', shoes='#1a1a1a',
                           sole='#101010', gloves='#f4f4f4'),
    'station_commuter': dict(skin=SKIN_A, hair='short', hairColor='#6a4a2a', glasses=True, top='#a08a60',
                             top2='#6a5a3a', topStyle='coat', scarf='#3a6a4a', pants='#3a3a42', shoes='#2a1a10',
                             sole='#101010'),
    'station_busker': dict(skin=SKIN_B, hair='long', hairColor='#2a1e18', hat=('beanie', '#2a8a8a', '#1a5a5a'),
                           beard='#2a1e18', top='#e0c040', topStyle='tee', sleeve='short', print='#2a8a8a',
                           strap='#6a3a1a', pants='#4a5a8a', torn=True, shoes='#8a4a2a', sole='#f0f0f0',
                           wrap='#2a8a8a'),
    'station_ticket_tout': dict(skin=SKIN_B, hair='short', hairColor='#3a2a1a', moustache='#3a2a1a',
                                hat=('flatcap', '#6a6a5a'), top='#8a6a4a', top2='#5a4a30', topStyle='jacket',
                                pants='#5a5a4a', shoes='#3a2a1a', sole='#1a1a1a', gloves='#3a3a3a'),
    'station_station_master': dict(skin=SKIN_C, hair='short', hairColor='#d0d0d0', moustache='#d0d0d0',
                                   hat=('peaked', '#1a2a5a', '#f0c030'), top='#1a2a5a', top2='#f0c030',
                                   topStyle='uniform', stripe='#f0c030', pants='#1a2a5a', pantsStripe='#f0c030',
                                   shoes='#101010', sole='#101010', gloves='#f4f4f4', belt='#101010',
                                   buckle='#f0c030'),
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def draw_fx():
    fx = os.path.join(OUT, 'fx')
    # A four-point spark.
    write(os.path.join(fx, 'spark.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
          '<polygon points="32,0 38,26 64,32 38,38 32,64 26,38 0,32 26,26" fill="#ffffff"/></svg>\n')
    write(os.path.join(fx, 'ring.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
          '<circle cx="32" cy="32" r="26" fill="none" stroke="#ffffff" stroke-width="7"/></svg>\n')
    write(os.path.join(fx, 'star.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><polygon '
          'points="32,2 40,24 63,24 44,38 51,61 32,47 13,61 20,38 1,24 24,24" fill="#ffffff"/></svg>\n')
    write(os.path.join(fx, 'coin.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
          '<circle cx="32" cy="32" r="28" fill="#f0b020" stroke="#a06010" stroke-width="4"/>'
          '<circle cx="32" cy="32" r="18" fill="#ffd850" stroke="#c08018" stroke-width="3"/>'
          '<rect x="28" y="20" width="8" height="24" rx="3" fill="#c08018"/></svg>\n')
    write(os.path.join(fx, 'puff.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
          '<circle cx="24" cy="36" r="16" fill="#ffffff"/><circle cx="40" cy="30" r="18" fill="#ffffff"/>'
          '<circle cx="34" cy="44" r="14" fill="#ffffff"/></svg>\n')
    write(os.path.join(fx, 'key.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="80" viewBox="0 0 40 80">'
          '<circle cx="20" cy="16" r="13" fill="#f0c030" stroke="#8a5a10" stroke-width="4"/>'
          '<circle cx="20" cy="16" r="5" fill="#8a5a10"/>'
          '<rect x="16" y="27" width="8" height="46" fill="#f0c030" stroke="#8a5a10" stroke-width="3"/>'
          '<rect x="24" y="56" width="10" height="6" fill="#f0c030" stroke="#8a5a10" stroke-width="2"/>'
          '<rect x="24" y="66" width="8" height="6" fill="#f0c030" stroke="#8a5a10" stroke-width="2"/></svg>\n')
    write(os.path.join(fx, 'shadow.svg'),
          '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="30" viewBox="0 0 120 30">'
          '<ellipse cx="60" cy="15" rx="58" ry="13" fill="#000000" fill-opacity="0.35"/></svg>\n')


def main():
    for folder, o in OUTFITS.items():
        for mesh, parts in MESHES.items():
            for part in parts:
                w, h = BOX[part]
                for side in (False, True):
                    s = Svg(w, h, side)
                    DRAW[part](s, o)
                    name = part + ('_side' if side else '') + '.svg'
                    write(os.path.join(OUT, folder, mesh, name), s.text())
    for i in range(4):
        s = Svg(FACE_BOX[0], FACE_BOX[1], False)
        draw_face(s, i)
        write(os.path.join(OUT, 'face', 'face_%d.svg' % i), s.text())
    for i in range(4, 8):
        for side in (False, True):
            s = Svg(EYES_BOX[0], EYES_BOX[1], side)
            draw_eyes(s, i, side)
            write(os.path.join(OUT, 'face', 'eyes_%d%s.svg' % (i, '_side' if side else '')), s.text())
    draw_fx()


if __name__ == '__main__':
    main()
