#!/usr/bin/env python3
"""Draws the start screen's art (content/art/ui/screens/): the upgrade cards in colour and grey,
their buttons, the icons, the level map's environment pictures, sticks and badges, the stage
dots and arrow, the navigation bar, the settings panel and its switch, the rate-us stars.

Same look as the fight's HUD: a dark ink rim (#2B1431), a soft drop below, bright gradients and a
white highlight along the top. Texts are drawn by the game (Lato Black), never baked in here.

Run: python3 content/ui/make_screen_art.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, '..', 'art', 'ui', 'screens')
INK = '#2B1431'


def svg(w, h, body, defs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def lin(id_, stops, vertical=True):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    x2, y2 = ('0', '1') if vertical else ('1', '0')
    return '<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>' % (id_, x2, y2, s)


def rad(id_, stops, cx='40%', cy='32%', r='75%'):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (id_, cx, cy, r, s)


def rr(x, y, w, h, r, fill, stroke=INK, sw=6, extra=''):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="%g" %s/>'
            % (x, y, w, h, r, fill, stroke if stroke else 'none', sw if stroke else 0, extra))


def drop(x, y, w, h, r, dy=8, opacity=0.3):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#000000" fill-opacity="%g"/>' % (
        x, y + dy, w, h, r, opacity)


def gloss(x, y, w, h, r, opacity=0.35):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#FFFFFF" fill-opacity="%g"/>' % (
        x, y, w, h, r, opacity)


def path(d, fill, sw=6, stroke=INK, extra=''):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round" %s/>' % (
        d, fill, stroke if stroke else 'none', sw if stroke else 0, extra)


def circle(cx, cy, r, fill, sw=6, stroke=INK, extra=''):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g" %s/>' % (
        cx, cy, r, fill, stroke if stroke else 'none', sw if stroke else 0, extra)


def write(name, text):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name), 'w') as f:
        f.write(text)


# Colour themes: (top, middle, bottom, inside light, inside dark)
THEMES = {
    'health': ('#FF8A8A', '#EF4B5A', '#B3213A', '#FFE3E3', '#FFC2C6'),
    'damage': ('#FFC46B', '#FF8A1F', '#C95700', '#FFF0D6', '#FFD9A3'),
    'income': ('#FFE680', '#F5BE1B', '#C98A00', '#FFF8D6', '#FFE9A0'),
    'gray': ('#C9C4CC', '#A19BA5', '#77707C', '#E9E6EB', '#D2CED5'),
}


def card(theme):
    t, m, b, _, _ = THEMES[theme]
    w, h = 320, 420
    defs = lin('g', [(0, t), (0.45, m), (1, b)])
    body = drop(4, 4, w - 8, h - 16, 40, 10)
    body += rr(4, 4, w - 8, h - 16, 40, 'url(#g)')
    body += gloss(22, 14, w - 44, 26, 13, 0.35)
    return svg(w, h, body, defs)


def inside(theme):
    _, _, b, light, dark = THEMES[theme]
    w, h = 280, 190
    defs = lin('g', [(0, light), (1, dark)])
    body = rr(4, 4, w - 8, h - 8, 30, 'url(#g)', b, 5)
    body += '<rect x="14" y="%g" width="%g" height="12" rx="6" fill="#000000" fill-opacity="0.06"/>' % (h - 30, w - 28)
    return svg(w, h, body, defs)


def pill_button(name, top, mid, bottom, w=280, h=110):
    defs = lin('g', [(0, top), (0.5, mid), (1, bottom)])
    r = (h - 16) / 2
    body = drop(4, 4, w - 8, h - 16, r, 8)
    body += rr(4, 4, w - 8, h - 16, r, 'url(#g)')
    body += gloss(24, 14, w - 48, 18, 9, 0.4)
    write(name, svg(w, h, body, defs))


def play_button():
    w, h = 620, 200
    defs = lin('g', [(0, '#9BF06A'), (0.5, '#45C23A'), (1, '#1F8A2A')])
    r = 70
    body = drop(6, 6, w - 12, h - 22, r, 12, 0.35)
    body += rr(6, 6, w - 12, h - 22, r, 'url(#g)', INK, 8)
    body += gloss(40, 20, w - 80, 30, 15, 0.45)
    body += '<rect x="40" y="%g" width="%g" height="14" rx="7" fill="#0F5A18" fill-opacity="0.35"/>' % (h - 50, w - 80)
    write('button_play.svg', svg(w, h, body, defs))


def coin_gray():
    defs = rad('c', [(0, '#F2F2F2'), (0.5, '#BDB8C0'), (1, '#86808A')])
    body = circle(50, 54, 44, '#5E5863')
    body += circle(50, 48, 44, 'url(#c)')
    body += circle(50, 48, 31, '#A9A3AD', 3, '#6F6974')
    body += path('M50.0,29.0 L55.3,41.7 L69.0,42.8 L58.6,51.8 L61.8,65.2 L50.0,58.0 L38.2,65.2 L41.4,51.8 '
                 'L31.0,42.8 L44.7,41.7 Z', '#E2DFE4', 3, '#6F6974')
    write('coin_gray.svg', svg(100, 100, body, defs))


def icons():
    # Heart.
    defs = rad('h', [(0, '#FF9AA5'), (0.6, '#F2334B'), (1, '#A8102C')])
    heart = 'M60,104 C20,76 6,56 6,36 C6,18 20,6 36,6 C47,6 55,12 60,22 C65,12 73,6 84,6 C100,6 114,18 114,36 C114,56 100,76 60,104 Z'
    body = '<g transform="translate(0,6)">' + path(heart, '#000000', 0, None, 'fill-opacity="0.3"') + '</g>'
    body += path(heart, 'url(#h)', 7)
    body += path('M26,24 Q34,16 44,20', 'none', 7, '#FFFFFF', 'stroke-opacity="0.8"')
    write('icon_health.svg', svg(120, 120, body, defs))
    # Fist.
    defs = lin('f', [(0, '#FFD7A8'), (1, '#E59A5B')])
    body = '<g transform="translate(0,6)">' + rr(14, 30, 92, 72, 24, '#000000', None, 0, 'fill-opacity="0.3"') + '</g>'
    body += rr(14, 30, 92, 72, 24, 'url(#f)', INK, 7)
    for i in range(4):
        body += rr(16 + i * 22, 14, 24, 40, 12, 'url(#f)', INK, 6)
    body += path('M16,66 Q36,60 52,70 L52,86', 'none', 6)
    body += rr(16, 96, 88, 20, 8, '#E0262A', INK, 6)
    body += path('M26,22 L34,22', 'none', 5, '#FFFFFF', 'stroke-opacity="0.8"')
    write('icon_damage.svg', svg(120, 124, body, defs))
    # Coin stack with a clock: coins while away.
    defs = lin('c', [(0, '#FFE97A'), (1, '#E7A000')])
    body = ''
    for i, y in enumerate((88, 70, 52)):
        body += '<ellipse cx="46" cy="%g" rx="38" ry="14" fill="#B35F00" stroke="%s" stroke-width="6"/>' % (y + 8, INK)
        body += '<ellipse cx="46" cy="%g" rx="38" ry="14" fill="url(#c)" stroke="%s" stroke-width="6"/>' % (y, INK)
    body += circle(88, 38, 28, '#FFFFFF', 6)
    body += path('M88,24 L88,38 L99,45', 'none', 6)
    write('icon_income.svg', svg(124, 120, body, defs))
    # Video camera: the rewarded ad.
    body = rr(6, 22, 66, 52, 12, '#FFFFFF', INK, 6)
    body += path('M72,40 L98,24 L98,72 L72,56 Z', '#FFFFFF', 6)
    body += path('M30,36 L48,48 L30,60 Z', '#7B3FE4', 0, None)
    write('icon_video.svg', svg(104, 96, body))
    # Gear.
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr_ = 46 if i % 2 == 0 else 36
        pts.append((60 + rr_ * math.cos(a), 60 + rr_ * math.sin(a)))
    d = 'M' + ' L'.join('%.1f,%.1f' % p for p in pts) + ' Z'
    defs = lin('g', [(0, '#F4F1F6'), (1, '#B9B2C0')])
    body = '<g transform="translate(0,5)">' + path(d, '#000000', 0, None, 'fill-opacity="0.3"') + '</g>'
    body += path(d, 'url(#g)', 7) + circle(60, 60, 16, '#6B5E78', 6)
    write('icon_gear.svg', svg(120, 120, body, defs))
    # House.
    body = path('M14,58 L60,16 L106,58', 'none', 12)
    body += path('M26,52 L60,22 L94,52 L94,104 L26,104 Z', '#FFFFFF', 7)
    body += rr(50, 70, 20, 34, 4, '#F5BE1B', INK, 5)
    write('icon_home.svg', svg(120, 120, body))
    # Cross (close).
    body = circle(50, 54, 42, '#000000', 0, None, 'fill-opacity="0.3"') + circle(50, 50, 42, '#EF4B5A', 6)
    body += path('M34,34 L66,66 M66,34 L34,66', 'none', 12, '#FFFFFF')
    write('icon_close.svg', svg(100, 100, body))
    # Padlock.
    body = path('M34,50 L34,36 A26,26 0 0 1 86,36 L86,50', 'none', 12)
    body += path('M34,50 L34,36 A26,26 0 0 1 86,36 L86,50', 'none', 5, '#C9C4CC')
    body += rr(22, 48, 76, 60, 14, '#F5BE1B', INK, 7) + circle(60, 74, 8, INK, 0, None)
    write('icon_lock.svg', svg(120, 120, body))
    # Boxing glove: the fighters' tab.
    defs = rad('g', [(0, '#FF8A8A'), (1, '#B3213A')])
    glove = 'M30,100 L30,70 C14,64 10,40 22,26 C34,10 70,6 90,18 C108,30 108,62 92,76 L92,100 Z'
    body = path(glove, 'url(#g)', 7) + rr(26, 94, 70, 20, 6, '#FFFFFF', INK, 6)
    body += path('M40,30 Q56,20 74,24', 'none', 7, '#FFFFFF', 'stroke-opacity="0.7"')
    write('icon_fighters.svg', svg(120, 120, body, defs))
    # Crossed fists: the fight tab and the combat power.
    body = ''
    for ang in (-35, 35):
        body += '<g transform="rotate(%d 60 60)">' % ang
        body += rr(50, 10, 20, 90, 8, '#DDE6F0', INK, 6) + rr(38, 76, 44, 14, 6, '#F5BE1B', INK, 5)
        body += rr(54, 90, 12, 22, 4, '#8A5A2B', INK, 4) + '</g>'
    write('icon_swords.svg', svg(120, 120, body))
    # Shop bag.
    body = path('M40,40 L40,30 A20,20 0 0 1 80,30 L80,40', 'none', 8)
    body += path('M18,40 L102,40 L94,108 L26,108 Z', '#4FB3F6', 7)
    body += circle(44, 56, 5, INK, 0, None) + circle(76, 56, 5, INK, 0, None)
    write('icon_shop.svg', svg(120, 120, body))
    # Treasure chest: the vault.
    body = rr(14, 50, 92, 56, 10, '#C9782E', INK, 7) + path('M14,56 Q14,20 60,20 Q106,20 106,56 Z', '#E8994A', 7)
    body += rr(52, 48, 16, 22, 4, '#F5BE1B', INK, 5) + path('M20,80 L100,80', 'none', 5)
    write('icon_vault.svg', svg(120, 120, body))
    # Trophy: the events tab.
    body = path('M34,18 L86,18 L82,56 Q60,76 38,56 Z', '#F5BE1B', 7)
    body += path('M34,26 Q12,26 18,44 Q24,56 38,54', 'none', 7) + path('M86,26 Q108,26 102,44 Q96,56 82,54', 'none', 7)
    body += rr(52, 68, 16, 20, 4, '#F5BE1B', INK, 6) + rr(34, 88, 52, 18, 6, '#8A5A2B', INK, 6)
    write('icon_trophy.svg', svg(120, 120, body))
    # Star (rate us), filled and empty.
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        r_ = 52 if i % 2 == 0 else 24
        pts.append((60 + r_ * math.cos(a), 64 + r_ * math.sin(a)))
    d = 'M' + ' L'.join('%.1f,%.1f' % p for p in pts) + ' Z'
    defs = rad('s', [(0, '#FFF6B0'), (0.5, '#FFCE2E'), (1, '#E08300')])
    body = '<g transform="translate(0,6)">' + path(d, '#000000', 0, None, 'fill-opacity="0.3"') + '</g>' + path(d, 'url(#s)', 7)
    write('star.svg', svg(120, 124, body, defs))


def setting_icons():
    def disc(fill):
        return circle(48, 52, 42, '#000000', 0, None, 'fill-opacity="0.3"') + circle(48, 48, 42, fill, 6)
    # A note.
    body = disc('#8E5BD8') + path('M40,66 L40,28 L66,22 L66,58', 'none', 7, '#FFFFFF')
    body += '<ellipse cx="34" cy="66" rx="10" ry="8" fill="#FFFFFF"/><ellipse cx="60" cy="59" rx="10" ry="8" fill="#FFFFFF"/>'
    write('icon_music.svg', svg(96, 96, body))
    # A speaker.
    body = disc('#4FB3F6') + path('M24,40 L36,40 L52,26 L52,70 L36,56 L24,56 Z', '#FFFFFF', 0, None)
    body += path('M60,38 Q68,48 60,58 M66,30 Q80,48 66,66', 'none', 5, '#FFFFFF')
    write('icon_sound.svg', svg(96, 96, body))
    # A buzzing phone.
    body = disc('#F09A1A') + rr(34, 22, 28, 52, 6, '#FFFFFF', None, 0) + rr(39, 30, 18, 32, 2, '#F09A1A', None, 0)
    body += path('M24,36 L20,42 L24,48 L20,54 M72,36 L76,42 L72,48 L76,54', 'none', 4, '#FFFFFF')
    write('icon_vibration.svg', svg(96, 96, body))


def shine():
    # Rays behind a card with coins to claim.
    body = ''
    for i in range(12):
        a0 = math.pi * 2 * i / 12
        a1 = a0 + math.pi / 16
        p = 'M200,200 L%.1f,%.1f L%.1f,%.1f Z' % (200 + 200 * math.cos(a0), 200 + 200 * math.sin(a0),
                                                  200 + 200 * math.cos(a1), 200 + 200 * math.sin(a1))
        body += path(p, '#FFF3A0', 0, None, 'fill-opacity="0.55"')
    defs = rad('g', [(0, '#FFFFFF'), (0.4, '#FFE680'), (1, '#FFE680')], '50%', '50%', '50%')
    body += circle(200, 200, 120, 'url(#g)', 0, None, 'fill-opacity="0.5"')
    write('shine.svg', svg(400, 400, body, defs))


def sheet():
    # The wooden tray under the start screen's cards, over the board.
    w, h = 1080, 960
    defs = lin('g', [(0, '#F7D9A8'), (0.08, '#EDC089'), (1, '#D99A5B')])
    body = '<path d="M0,60 Q0,20 60,20 L1020,20 Q1080,20 1080,60 L1080,%d L0,%d Z" fill="#000000" fill-opacity="0.25"/>' % (h, h)
    body += '<path d="M0,70 Q0,30 60,30 L1020,30 Q1080,30 1080,70 L1080,%d L0,%d Z" fill="url(#g)" stroke="%s" stroke-width="8"/>' % (h + 10, h + 10, INK)
    body += '<rect x="40" y="46" width="1000" height="14" rx="7" fill="#FFFFFF" fill-opacity="0.35"/>'
    write('sheet.svg', svg(w, h, body, defs))


def map_panel():
    w, h = 1020, 250
    defs = lin('g', [(0, '#4A2D5C'), (1, '#2E1A3D')])
    body = drop(4, 4, w - 8, h - 16, 50, 8) + rr(4, 4, w - 8, h - 16, 50, 'url(#g)', INK, 6)
    body += rr(18, 14, w - 36, 18, 9, '#FFFFFF', None, 0, 'fill-opacity="0.12"')
    write('map_panel.svg', svg(w, h, body, defs))
    # Environment pictures: a round window onto each place.
    places = {
        'desert': ('#8FD3FF', '#FFE3A8', '#F0A25A', '#C96E2E'),
        'office': ('#9EC5F0', '#D9E6F5', '#5F86B8', '#3E5C86'),
        'station': ('#B7E3D8', '#E3F3EE', '#4E9E95', '#2F6E68'),
    }
    for name, (sky, glow, ground, dark) in places.items():
        # The mask follows the map panel's gradient where the picture sits on it.
        defs = lin('s', [(0, sky), (1, glow)]) + lin('m', [(0, '#452A57'), (1, '#321D42')])
        body = ''
        inner = '<rect x="0" y="0" width="160" height="160" fill="url(#s)"/>'
        if name == 'desert':
            inner += circle(110, 52, 18, '#FFF2A6', 0, None)
            inner += path('M0,112 L40,70 L70,98 L104,62 L160,112 L160,160 L0,160 Z', ground, 4)
            inner += path('M34,150 L34,98 M34,116 L22,106 L22,94 M34,110 L46,100 L46,88', 'none', 9, '#3E8E41')
        elif name == 'office':
            for i, (x, hh) in enumerate(((10, 80), (48, 110), (92, 90), (122, 120))):
                inner += rr(x, 160 - hh, 34, hh + 10, 4, ground if i % 2 else dark, INK, 4)
                for wy in range(int(160 - hh + 12), 150, 18):
                    inner += '<rect x="%d" y="%d" width="8" height="8" fill="#FFE680"/>' % (x + 7, wy)
                    inner += '<rect x="%d" y="%d" width="8" height="8" fill="#FFE680"/>' % (x + 19, wy)
        else:
            inner += rr(12, 70, 136, 60, 16, ground, INK, 4)
            for x in (24, 58, 92):
                inner += rr(x, 82, 26, 20, 4, '#E3F3EE', INK, 3)
            inner += '<rect x="0" y="132" width="160" height="28" fill="%s"/>' % dark
            inner += path('M0,140 L160,140', 'none', 4, '#E3F3EE')
        # The corners are painted over in the panel's colour: the rasteriser has no clipping.
        body += inner
        body += '<path d="M-2,-2 H162 V162 H-2 Z M80,10 A70,70 0 1 0 80,150 A70,70 0 1 0 80,10 Z" fill="url(#m)" fill-rule="evenodd"/>'
        body += circle(80, 80, 70, 'none', 8)
        body += path('M34,46 Q50,22 80,16', 'none', 7, '#FFFFFF', 'stroke-opacity="0.6"')
        write('map_%s.svg' % name, svg(160, 160, body, defs))


def map_bits():
    write('stick.svg', svg(20, 72, rr(2, 2, 16, 68, 8, '#FFFFFF', None, 0)))
    # Badges over the map's sticks.
    def badge(name, fill, inner):
        body = circle(32, 35, 27, '#000000', 0, None, 'fill-opacity="0.3"') + circle(32, 32, 27, fill, 5) + inner
        write(name, svg(64, 66, body))
    badge('badge_map_boss.svg', '#8A3FD1', path('M16,40 L20,22 L27,32 L32,18 L37,32 L44,22 L48,40 Z', '#FFD23F', 4))
    badge('badge_map_upgrade.svg', '#3FA34D', path('M32,14 L48,32 L38,32 L38,48 L26,48 L26,32 L16,32 Z', '#FFFFFF', 4))
    badge('badge_map_gift.svg', '#E8322B', rr(17, 27, 30, 22, 3, '#FFD23F', INK, 4) + rr(14, 20, 36, 10, 3, '#FFD23F', INK, 4)
          + path('M32,20 L32,49', 'none', 4))
    badge('badge_map_complete.svg', '#72C465', path('M18,33 L28,43 L46,22', 'none', 7, '#FFFFFF'))


def dots():
    def dot(name, fill, inner='', r=24, size=64):
        c = size / 2
        body = circle(c, c + 4, r, '#000000', 0, None, 'fill-opacity="0.3"') + circle(c, c, r, fill, 5) + inner
        write(name, svg(size, size + 4, body))
    dot('dot_not.svg', '#6B5E78')
    dot('dot_current.svg', '#FFFFFF', circle(32, 32, 10, '#F5BE1B', 0, None))
    dot('dot_done.svg', '#72C465', path('M20,33 L29,42 L45,23', 'none', 6, '#FFFFFF'))
    skull = (circle(40, 36, 17, '#FFFFFF', 4) + rr(31, 44, 18, 12, 3, '#FFFFFF', INK, 4)
             + circle(34, 36, 4, INK, 0, None) + circle(46, 36, 4, INK, 0, None))
    dot('dot_boss.svg', '#8A3FD1', skull, 34, 80)
    dot('dot_boss_done.svg', '#72C465', path('M24,42 L35,53 L57,28', 'none', 8, '#FFFFFF'), 34, 80)
    body = path('M6,6 L50,6 L28,38 Z', '#000000', 0, None, 'fill-opacity="0.3" transform="translate(0,4)"')
    body += path('M6,6 L50,6 L28,38 Z', '#FFD23F', 5)
    write('arrow.svg', svg(56, 48, body))


def navigation():
    w, h = 1080, 250
    defs = lin('g', [(0, '#4A2D5C'), (1, '#24132F')])
    body = '<rect x="0" y="10" width="%d" height="%d" fill="url(#g)" stroke="%s" stroke-width="8"/>' % (w, h, INK)
    body += '<rect x="0" y="18" width="%d" height="8" fill="#FFFFFF" fill-opacity="0.12"/>' % w
    write('nav_bar.svg', svg(w, h, body, defs))
    for name, (t, b) in {'nav_idle.svg': ('#6E5A82', '#4A3A5C'), 'nav_selected.svg': ('#FFD95A', '#F09A1A')}.items():
        defs = lin('g', [(0, t), (1, b)])
        body = drop(6, 10, 186, 214, 34, 8) + rr(6, 10, 186, 214, 34, 'url(#g)', INK, 6)
        body += gloss(22, 20, 154, 16, 8, 0.3)
        write(name, svg(198, 237, body, defs))
    body = circle(30, 32, 24, '#000000', 0, None, 'fill-opacity="0.3"') + circle(30, 28, 24, '#F2334B', 5)
    body += rr(26, 12, 8, 20, 4, '#FFFFFF', None, 0) + circle(30, 40, 4.5, '#FFFFFF', 0, None)
    write('nav_badge.svg', svg(60, 60, body))


def panel():
    w, h = 880, 1000
    defs = lin('g', [(0, '#FFF4DF'), (1, '#F2D9AE')]) + lin('t', [(0, '#8E5BD8'), (1, '#5B2E9E')])
    body = drop(6, 6, w - 12, h - 20, 60, 14, 0.35) + rr(6, 6, w - 12, h - 20, 60, 'url(#g)', INK, 8)
    body += '<path d="M10,140 L10,66 Q10,10 66,10 L%d,10 Q%d,10 %d,66 L%d,140 Z" fill="url(#t)" stroke="%s" stroke-width="8"/>' % (
        w - 66, w - 10, w - 10, w - 10, INK)
    body += gloss(40, 24, w - 80, 20, 10, 0.3)
    write('panel.svg', svg(w, h, body, defs))
    # The settings switch: a white track the toggle tints, and its knob.
    body = drop(4, 4, 172, 84, 42, 6) + rr(4, 4, 172, 84, 42, '#FFFFFF', INK, 6)
    body += '<rect x="14" y="60" width="152" height="14" rx="7" fill="#000000" fill-opacity="0.12"/>'
    write('toggle_track.svg', svg(180, 96, body))
    defs = rad('k', [(0, '#FFFFFF'), (1, '#D9D4DE')])
    body = circle(40, 44, 34, '#000000', 0, None, 'fill-opacity="0.3"') + circle(40, 40, 34, 'url(#k)', 6)
    write('toggle_knob.svg', svg(80, 84, body, defs))
    # A small round button holder (the settings button on the screen).
    defs = lin('g', [(0, '#6E5A82'), (1, '#3A2B4A')])
    body = circle(60, 64, 54, '#000000', 0, None, 'fill-opacity="0.3"') + circle(60, 60, 54, 'url(#g)', 6)
    write('round_button.svg', svg(120, 124, body, defs))
    # The combat-power pill.
    defs = lin('g', [(0, '#4A2D5C'), (1, '#2E1A3D')])
    body = drop(4, 4, 452, 92, 46, 6) + rr(4, 4, 452, 92, 46, 'url(#g)', INK, 6) + gloss(30, 12, 400, 12, 6, 0.15)
    write('power_pill.svg', svg(460, 106, body, defs))


def main():
    for theme in THEMES:
        write('card_%s.svg' % theme, card(theme))
        write('inside_%s.svg' % theme, inside(theme))
    pill_button('button_buy.svg', '#9BF06A', '#45C23A', '#1F8A2A')
    pill_button('button_gray.svg', '#D6D1D9', '#A19BA5', '#77707C')
    pill_button('button_ad.svg', '#C89BFF', '#8E5BD8', '#5B2E9E')
    pill_button('button_claim.svg', '#FFF08A', '#FFC21F', '#E08300')
    pill_button('button_wide.svg', '#9BF06A', '#45C23A', '#1F8A2A', 520, 130)
    pill_button('button_wide_red.svg', '#FF8A8A', '#EF4B5A', '#B3213A', 520, 130)
    play_button()
    coin_gray()
    icons()
    setting_icons()
    shine()
    sheet()
    map_panel()
    map_bits()
    dots()
    navigation()
    panel()


if __name__ == '__main__':
    main()
