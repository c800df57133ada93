#!/usr/bin/env python3
"""Draws the foods' small icons (content/art/board/icons/) and name labels
(content/art/board/cards/<food>_name.svg) in the palette and outline of the card art.

The icons sit on the boss bar's affix tabs at 40 to 60 pixels: one bold silhouette per food,
few details, a heavier outline than the cards. The labels are the food's name in Lato Black
(the game's font), turned into outlines so the SVG needs no font: a dark rim, the food's colours,
a soft drop and a highlight.

Run: python3 content/board/make_food_art.py   (the labels need python3-fonttools)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, '..', 'art', 'board')
INK = '#2B1431'
FONT = '/usr/share/fonts/truetype/lato/Lato-Black.ttf'


def svg(w, h, vw, vh, defs, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>\n%s</defs>\n%s\n</svg>\n' % (w, h, vw, vh, defs, body))


def linear(id_, stops, x2='0%', y2='100%'):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="0%%" y1="0%%" x2="%s" y2="%s">%s</linearGradient>\n' % (id_, x2, y2, s)


def radial(id_, cx, cy, r, stops):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>\n' % (id_, cx, cy, r, s)


def outlined(d, fill, width=6):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, fill, INK, width)


def shine(d, width=4, opacity=0.75, color='#FFFFFF'):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-opacity="%s"/>' % (d, color, width, opacity))


def zigzag(x0, x1, y_hi, y_lo, teeth):
    step = (x1 - x0) / (2 * teeth)
    pts = []
    for i in range(2 * teeth + 1):
        pts.append('%.1f,%.1f' % (x0 + i * step, y_hi if i % 2 == 0 else y_lo))
    return pts


# ---- Icons (100 x 100, shown at 40 to 60 pixels) --------------------------------------------

def icon_pizza():
    defs = (linear('cheese', [(0, '#FFE27A'), (1, '#FFA928')]) +
            linear('crust', [(0, '#F4B45E'), (1, '#B9621F')]) +
            radial('pep', '40%', '35%', '70%', [(0, '#FF6A4D'), (1, '#B3201A')]))
    body = [
        outlined('M17,32 Q50,20 83,32 L56,88 Q50,98 44,88 Z', 'url(#cheese)', 6.5),
        outlined('M21,44 Q15,57 22,59 Q28,58 26,49 Z', '#FFC23A', 4),
        '<circle cx="39" cy="47" r="8.5" fill="url(#pep)" stroke="%s" stroke-width="4.5"/>' % INK,
        '<circle cx="61" cy="51" r="7.5" fill="url(#pep)" stroke="%s" stroke-width="4.5"/>' % INK,
        '<circle cx="50" cy="70" r="6" fill="url(#pep)" stroke="%s" stroke-width="4.5"/>' % INK,
        '<circle cx="36.5" cy="44.5" r="2.4" fill="#FFB7A3" fill-opacity="0.85"/>',
        '<circle cx="58.8" cy="48.6" r="2" fill="#FFB7A3" fill-opacity="0.85"/>',
        outlined('M9,30 Q50,2 91,30 Q94,40 86,43 Q50,22 14,43 Q6,40 9,30 Z', 'url(#crust)', 6.5),
        shine('M18,27 Q50,9 82,27', 4, 0.8, '#FFE3B0'),
    ]
    return svg(64, 64, 100, 100, defs, '\n'.join(body))


def icon_chips():
    defs = (linear('bag', [(0, '#E6A400'), (0.35, '#FFE04A'), (0.7, '#FFD21F'), (1, '#D99500')], '100%', '0%') +
            linear('chip', [(0, '#FFD072'), (1, '#F08A1C')], '100%', '100%') +
            linear('seam', [(0, '#FFF0A0'), (1, '#E0A400')]))
    top = zigzag(20, 80, 8, 14, 5)
    bottom = zigzag(80, 20, 93, 87, 5)
    body = [
        outlined('M25,18 Q50,13 75,18 Q84,52 77,84 Q50,90 23,84 Q16,52 25,18 Z', 'url(#bag)', 6.5),
        outlined('M22,38 L78,31 L79,51 L21,58 Z', '#E8322F', 5),
        shine('M27,43 L73,37', 3.5, 0.8, '#FF8A7A'),
        outlined('M33,78 Q27,62 43,56 Q59,50 69,60 Q75,72 63,79 Q47,87 33,78 Z', 'url(#chip)', 5.5),
        shine('M40,65 Q52,59 64,64', 3.5, 1, '#C96A10'),
        outlined('M%s L80,23 Q50,18 20,23 Z' % ' L'.join(top), 'url(#seam)', 5.5),
        outlined('M20,82 Q50,87 80,82 L%s Z' % ' L'.join(bottom), 'url(#seam)', 5.5),
        shine('M27,30 Q23,52 27,74', 5, 0.7, '#FFF6C4'),
    ]
    return svg(64, 64, 100, 100, defs, '\n'.join(body))


def icon_donut():
    defs = (radial('dough', '50%', '45%', '60%', [(0.5, '#F0B36A'), (1, '#B86A2C')]) +
            radial('icing', '40%', '30%', '80%', [(0, '#FFB3DC'), (0.6, '#FF6FB5'), (1, '#E23D8E')]))
    cx, cy = 50, 52
    ring = ('M%d,%d A42,42 0 1,0 %d,%d A42,42 0 1,0 %d,%d Z M%d,%d A13,13 0 1,1 %d,%d A13,13 0 1,1 %d,%d Z'
            % (cx - 42, cy, cx + 42, cy, cx - 42, cy, cx - 13, cy, cx + 13, cy, cx - 13, cy))
    # The icing's edge drips in seven soft scallops.
    pts = []
    n = 84
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 33 + 3.2 * math.cos(7 * a + 0.6)
        pts.append('%.1f,%.1f' % (cx + r * math.cos(a), cy - 2 + r * math.sin(a)))
    icing = ('M%s Z M%d,%d A15,15 0 1,1 %d,%d A15,15 0 1,1 %d,%d Z'
             % (' L'.join(pts), cx - 15, cy - 2, cx + 15, cy - 2, cx - 15, cy - 2))
    sprinkles = []
    for (x, y, a, c) in [(50, 25, 20, '#FFFFFF'), (74, 40, 80, '#FFE14D'), (71, 66, -35, '#5BD8FF'),
                         (46, 77, 60, '#A77BFF'), (26, 60, -10, '#7CF29A')]:
        sprinkles.append('<rect x="%.1f" y="%.1f" width="12" height="5.5" rx="2.75" fill="%s" stroke="%s" '
                         'stroke-width="2.2" transform="rotate(%d %d %d)"/>' % (x - 6, y - 2.75, c, INK, a, x, y))
    body = [
        '<path d="%s" fill="url(#dough)" fill-rule="evenodd" stroke="%s" stroke-width="6.5"/>' % (ring, INK),
        '<path d="%s" fill="url(#icing)" fill-rule="evenodd" stroke="%s" stroke-width="5" '
        'stroke-linejoin="round"/>' % (icing, INK),
        shine('M26,40 Q34,24 52,22', 5, 0.7),
    ] + sprinkles
    return svg(64, 64, 100, 100, defs, '\n'.join(body))


def icon_hotdog():
    defs = (linear('bun', [(0, '#FFD08A'), (1, '#D4822F')]) +
            linear('bunfront', [(0, '#F7B95F'), (1, '#B8651E')]) +
            linear('dog', [(0, '#F07050'), (1, '#A02C1A')]))
    mustard = ' '.join(zigzag(18, 82, 58, 48, 4))
    body = [
        '<g transform="rotate(-24 50 52)">',
        '<rect x="15" y="34" width="70" height="26" rx="13" fill="url(#bun)" stroke="%s" stroke-width="6.5"/>' % INK,
        '<rect x="5" y="45" width="90" height="20" rx="10" fill="url(#dog)" stroke="%s" stroke-width="6.5"/>' % INK,
        shine('M14,50 Q50,46 86,50', 3.5, 0.8, '#FFB39C'),
        '<polyline points="%s" fill="none" stroke="%s" stroke-width="8.5" stroke-linejoin="round" '
        'stroke-linecap="round"/>' % (mustard, INK),
        '<polyline points="%s" fill="none" stroke="#FFDA2E" stroke-width="4.5" stroke-linejoin="round" '
        'stroke-linecap="round"/>' % mustard,
        outlined('M11,62 Q50,56 89,62 Q92,80 74,81 L26,81 Q8,80 11,62 Z', 'url(#bunfront)', 6.5),
        shine('M24,69 Q50,65 76,69', 4, 0.75, '#FFE2B0'),
        '</g>',
    ]
    return svg(64, 64, 100, 100, defs, '\n'.join(body))


def icon_energy():
    defs = (linear('can', [(0, '#0E8C48'), (0.3, '#5BF59A'), (0.55, '#2BD174'), (1, '#0A6E39')], '100%', '0%') +
            linear('rim', [(0, '#8C96A3'), (0.35, '#F4F7FA'), (1, '#7A8592')], '100%', '0%') +
            linear('bolt', [(0, '#FFFFFF'), (0.4, '#FFF45A'), (1, '#FFC21A')]))
    body = [
        '<rect x="27" y="17" width="46" height="72" rx="6" fill="url(#can)" stroke="%s" stroke-width="6.5"/>' % INK,
        outlined('M30,8 L70,8 Q76,8 75,14 L73,21 L27,21 L25,14 Q24,8 30,8 Z', 'url(#rim)', 5.5),
        outlined('M27,85 L73,85 L75,91 Q76,96 70,96 L30,96 Q24,96 25,91 Z', 'url(#rim)', 5.5),
        outlined('M57,29 L36,59 L48,59 L42,80 L65,50 L53,50 L61,29 Z', 'url(#bolt)', 5),
        '<rect x="33" y="27" width="5" height="52" rx="2.5" fill="#FFFFFF" fill-opacity="0.4"/>',
    ]
    return svg(64, 64, 100, 100, defs, '\n'.join(body))


# ---- Name labels --------------------------------------------------------------------------

# The word and its colours, light at the top to dark at the bottom (the card's own hues).
LABELS = {
    'pizza': ('PIZZA', '#FFB070', '#FF6A3D', '#D62E1A'),
    'chips': ('CHIPS', '#FFF3A0', '#FFD21F', '#E89A00'),
    'donut': ('DONUT', '#FFD0EA', '#FF6FB5', '#D8317F'),
    'hotdog': ('HOT DOG', '#FFD9A0', '#F0A050', '#B8591C'),
    'energy': ('ENERGY', '#B8FFD0', '#3BE283', '#0C8C45'),
}
EM = 100.0      # font size in label units
TRACK = 2.0     # extra room between letters
RIM = 13.0      # the dark rim's stroke width
DROP = 6.0      # the drop below the rim


def glyph_outlines(word):
    """The word's outline path in label units (y down) and its bounds."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.ttLib import TTFont
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = EM / font['head'].unitsPerEm
    pen = SVGPathPen(glyphs, ntos=lambda v: ('%.1f' % v).rstrip('0').rstrip('.'))
    bounds = BoundsPen(glyphs)
    x = 0.0
    for ch in word:
        name = cmap[ord(ch)]
        transform = (scale, 0, 0, -scale, x, 0)
        glyphs[name].draw(TransformPen(pen, transform))
        glyphs[name].draw(TransformPen(bounds, transform))
        x += glyphs[name].width * scale + TRACK
    return pen.getCommands(), bounds.bounds


def label(word, light, mid, dark):
    d, (x0, y0, x1, y1) = glyph_outlines(word)
    pad = RIM / 2 + 2
    left, top = x0 - pad, y0 - pad
    w, h = (x1 - x0) + 2 * pad, (y1 - y0) + 2 * pad + DROP
    defs = (linear('face', [(0, light), (0.45, mid), (1, dark)]) +
            '<linearGradient id="gloss" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#FFFFFF" '
            'stop-opacity="0.7"/><stop offset="0.42" stop-color="#FFFFFF" stop-opacity="0.15"/><stop offset="0.5" '
            'stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>\n')
    rim = 'stroke="%s" stroke-width="%.1f" stroke-linejoin="round"' % (INK, RIM)
    body = [
        '<g transform="translate(%.1f %.1f)">' % (-left, -top),
        '<path d="%s" fill="%s" fill-opacity="0.35" stroke="%s" stroke-opacity="0.35" stroke-width="%.1f" '
        'stroke-linejoin="round" transform="translate(0 %.1f)"/>' % (d, INK, INK, RIM, DROP),
        '<path d="%s" fill="%s" %s/>' % (d, INK, rim),
        '<path d="%s" fill="url(#face)"/>' % d,
        '<path d="%s" fill="url(#gloss)"/>' % d,
        '</g>',
    ]
    # Shown about 40 pixels tall, as the cards' names would stand under a 90-pixel card.
    k = 44.0 / h
    return svg(round(w * k), round(h * k), round(w), round(h), defs, '\n'.join(body))


ICONS = {'pizza': icon_pizza, 'chips': icon_chips, 'donut': icon_donut, 'hotdog': icon_hotdog,
         'energy': icon_energy}


def main():
    os.makedirs(os.path.join(ART, 'icons'), exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(ART, 'icons', name + '.svg'), 'w') as f:
            f.write(draw())
    for name, (word, light, mid, dark) in LABELS.items():
        with open(os.path.join(ART, 'cards', name + '_name.svg'), 'w') as f:
            f.write(label(word, light, mid, dark))


if __name__ == '__main__':
    main()
