#!/usr/bin/env python3
"""Draws the menu art of the dialogs (content/art/ui/menu/): the dialog card, the title ribbons,
the pill buttons, the stat boxes and the few pictures the result dialogs show, in the HUD's
palette and its thick ink rim.

The card, ribbons, pills and boxes are drawn to be nine-sliced: their corners stay round at any
size. Run: python3 content/ui/make_menu_art.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, '..', 'art', 'ui', 'menu')
INK = '#2B1431'


def svg(w, h, body, defs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def grad(id_, stops):
    s = ''.join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (id_, s)


def rrect(x, y, w, h, r, attrs):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" ry="%g" %s/>' % (x, y, w, h, r, r, attrs)


def write(name, text):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name), 'w') as f:
        f.write(text)


def card():
    # 240 x 240, slice 80: a cream card with a drop, an ink rim and a soft inner band at the top.
    w = h = 240
    body = (rrect(6, 14, w - 12, h - 18, 56, 'fill="#000000" fill-opacity="0.35"') +
            rrect(6, 6, w - 12, h - 18, 56, 'fill="url(#c)" stroke="%s" stroke-width="8"' % INK) +
            rrect(22, 22, w - 44, 40, 20, 'fill="#FFFFFF" fill-opacity="0.45"'))
    write('card.svg', svg(w, h, body, grad('c', [(0, '#FFF8E8'), (1, '#FFE2B0')])))


def box(name, top, bottom):
    # 120 x 120, slice 40: a sunken box for stats and amounts.
    w = h = 120
    body = (rrect(4, 4, w - 8, h - 8, 32, 'fill="url(#b)" stroke="%s" stroke-width="5"' % INK) +
            rrect(12, 10, w - 24, 14, 7, 'fill="#000000" fill-opacity="0.12"'))
    write(name, svg(w, h, body, grad('b', [(0, top), (1, bottom)])))


def pill(name, light, mid, dark):
    # 300 x 150, slice 70: the buttons, like the fail panel: a drop, a rim and a glossy top.
    w, h = 300, 150
    body = (rrect(4, 18, w - 8, h - 22, 62, 'fill="#000000" fill-opacity="0.35"') +
            rrect(4, 4, w - 8, h - 22, 62, 'fill="url(#p)" stroke="%s" stroke-width="7"' % INK) +
            rrect(30, 16, w - 60, 26, 13, 'fill="#FFFFFF" fill-opacity="0.35"'))
    write(name, svg(w, h, body, grad('p', [(0, light), (0.55, mid), (1, dark)])))


def ribbon(name, light, mid, dark):
    # 400 x 140, slice 90 left and right: a banner with folded tails.
    w, h = 400, 140
    tails = ('<path d="M6,40 L60,40 L60,120 L6,120 L30,80 Z" fill="%s" stroke="%s" stroke-width="6" '
             'stroke-linejoin="round"/>' % (dark, INK) +
             '<path d="M394,40 L340,40 L340,120 L394,120 L370,80 Z" fill="%s" stroke="%s" stroke-width="6" '
             'stroke-linejoin="round"/>' % (dark, INK))
    body = (tails + rrect(40, 14, w - 80, 104, 26, 'fill="#000000" fill-opacity="0.3"') +
            rrect(40, 6, w - 80, 104, 26, 'fill="url(#r)" stroke="%s" stroke-width="7"' % INK) +
            rrect(62, 16, w - 124, 20, 10, 'fill="#FFFFFF" fill-opacity="0.35"'))
    write(name, svg(w, h, body, grad('r', [(0, light), (0.5, mid), (1, dark)])))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append('%.1f,%.1f' % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return ' '.join(pts)


def trophy():
    # The won dialog's picture: a gold cup on a rays burst.
    w = h = 360
    rays = ''.join('<path d="M180,180 L%.1f,%.1f L%.1f,%.1f Z" fill="#FFE08A" fill-opacity="0.55"/>' % (
        180 + 200 * math.cos(math.radians(a - 8)), 180 + 200 * math.sin(math.radians(a - 8)),
        180 + 200 * math.cos(math.radians(a + 8)), 180 + 200 * math.sin(math.radians(a + 8)))
        for a in range(0, 360, 30))
    cup = ('<path d="M110,70 H250 V150 A70,70 0 0 1 110,150 Z" fill="url(#g)" stroke="%s" stroke-width="9" '
           'stroke-linejoin="round"/>' % INK +
           '<path d="M110,90 H72 A34,34 0 0 0 110,160" fill="none" stroke="%s" stroke-width="16" '
           'stroke-linecap="round"/>' % INK +
           '<path d="M110,90 H72 A34,34 0 0 0 110,160" fill="none" stroke="#F2A516" stroke-width="7" '
           'stroke-linecap="round"/>' +
           '<path d="M250,90 H288 A34,34 0 0 1 250,160" fill="none" stroke="%s" stroke-width="16" '
           'stroke-linecap="round"/>' % INK +
           '<path d="M250,90 H288 A34,34 0 0 1 250,160" fill="none" stroke="#F2A516" stroke-width="7" '
           'stroke-linecap="round"/>' +
           '<path d="M165,215 H195 V250 H165 Z" fill="#E08300" stroke="%s" stroke-width="8"/>' % INK +
           rrect(120, 248, 120, 44, 12, 'fill="#7A3E9C" stroke="%s" stroke-width="8"' % INK) +
           '<polygon points="%s" fill="#FFF6C8" stroke="#B86A00" stroke-width="4" stroke-linejoin="round"/>'
           % star_points(180, 135, 38, 16) +
           '<path d="M128,86 Q130,130 150,168" fill="none" stroke="#FFFFFF" stroke-width="9" '
           'stroke-linecap="round" stroke-opacity="0.6"/>')
    write('trophy.svg', svg(w, h, rays + cup, grad('g', [(0, '#FFF3A0'), (0.5, '#FFCE2E'), (1, '#E08300')])))


def knocked():
    # The lost dialog's picture: a cracked heart with a bandage.
    w = h = 300
    heart = ('<path d="M150,262 C60,196 30,150 30,104 C30,62 62,36 98,36 C122,36 140,50 150,68 '
             'C160,50 178,36 202,36 C238,36 270,62 270,104 C270,150 240,196 150,262 Z" '
             'fill="url(#h)" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % INK +
             '<path d="M150,70 L132,118 L162,148 L138,200" fill="none" stroke="%s" stroke-width="10" '
             'stroke-linejoin="round" stroke-linecap="round"/>' % INK +
             '<path d="M66,92 Q70,66 96,60" fill="none" stroke="#FFFFFF" stroke-width="10" '
             'stroke-linecap="round" stroke-opacity="0.6"/>' +
             '<g transform="rotate(-30 200 150)">' +
             rrect(160, 132, 90, 36, 14, 'fill="#F6D7B0" stroke="%s" stroke-width="6"' % INK) +
             '<circle cx="190" cy="150" r="3.5" fill="%s"/><circle cx="205" cy="144" r="3.5" fill="%s"/>'
             '<circle cx="205" cy="156" r="3.5" fill="%s"/><circle cx="220" cy="150" r="3.5" fill="%s"/>'
             % (INK, INK, INK, INK) + '</g>')
    write('heart_broken.svg', svg(w, h, heart, grad('h', [(0, '#FF7A6B'), (0.6, '#E8322B'), (1, '#A3161D')])))


def coin_pile():
    # The offline coins' picture: a stack of coins with a clock.
    w, h = 360, 300
    coins = ''
    for i, (x, y) in enumerate([(70, 230), (130, 238), (190, 232), (100, 200), (160, 206), (130, 172)]):
        coins += ('<ellipse cx="%d" cy="%d" rx="52" ry="26" fill="#B35F00" stroke="%s" stroke-width="6"/>'
                  % (x + 30, y + 10, INK) +
                  '<ellipse cx="%d" cy="%d" rx="52" ry="26" fill="url(#c)" stroke="%s" stroke-width="6"/>'
                  % (x + 30, y, INK) +
                  '<ellipse cx="%d" cy="%d" rx="32" ry="14" fill="none" stroke="#B86A00" stroke-width="4"/>'
                  % (x + 30, y))
    clock = ('<circle cx="280" cy="92" r="62" fill="#FFF8E8" stroke="%s" stroke-width="9"/>' % INK +
             '<path d="M280,58 V94 L306,108" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round" '
             'stroke-linejoin="round"/>' % INK +
             # The clock's ticks as separate arcs: the image library misreads a dash pattern on a
             # closed outline.
             '<path d="%s" fill="none" stroke="#FFC94A" stroke-width="5"/>' % ' '.join(
                 'M%.2f,%.2f A48,48 0 0 1 %.2f,%.2f' % (280 + 48 * math.cos(math.radians(i * 30)),
                                                       92 + 48 * math.sin(math.radians(i * 30)),
                                                       280 + 48 * math.cos(math.radians(i * 30) + 6 / 48),
                                                       92 + 48 * math.sin(math.radians(i * 30) + 6 / 48))
                 for i in range(12)))
    write('coin_pile.svg', svg(w, h, coins + clock,
                               grad('c', [(0, '#FFF6B0'), (0.5, '#FFCE2E'), (1, '#E08300')])))


def play_icon():
    w = h = 120
    body = ('<path d="M34,18 L102,60 L34,102 Z" fill="#FFFFFF" stroke="%s" stroke-width="9" '
            'stroke-linejoin="round"/>' % INK)
    write('icon_play.svg', svg(w, h, body))


def film_icon():
    # The ad mark on bonus buttons: a small clapper with a play triangle.
    w, h = 120, 100
    body = (rrect(8, 26, 104, 66, 14, 'fill="#FFFFFF" stroke="%s" stroke-width="7"' % INK) +
            '<path d="M10,26 L20,6 L110,6 L104,26" fill="#FFC94A" stroke="%s" stroke-width="7" '
            'stroke-linejoin="round"/>' % INK +
            '<path d="M50,42 L78,59 L50,76 Z" fill="#E8322B" stroke="%s" stroke-width="5" '
            'stroke-linejoin="round"/>' % INK)
    write('icon_ad.svg', svg(w, h, body))


def skull_row():
    # The enemies-beaten mark: a small fist.
    w = h = 120
    body = ('<circle cx="60" cy="60" r="52" fill="url(#f)" stroke="%s" stroke-width="7"/>' % INK +
            rrect(30, 40, 60, 44, 16, 'fill="#FFFFFF" stroke="%s" stroke-width="6"' % INK) +
            '<path d="M45,40 V60 M60,40 V60 M75,40 V60" stroke="%s" stroke-width="5"/>' % INK +
            rrect(22, 56, 26, 22, 10, 'fill="#FFFFFF" stroke="%s" stroke-width="6"' % INK))
    write('icon_fist.svg', svg(w, h, body, grad('f', [(0, '#FF9A8F'), (1, '#C8283C')])))


if __name__ == '__main__':
    card()
    box('box_light.svg', '#F6E0BE', '#EFD0A4')
    box('box_dark.svg', '#4A2A66', '#25123A')
    pill('button_green.svg', '#9BEA6A', '#4CC23A', '#2C8A24')
    pill('button_orange.svg', '#FFCB6B', '#FF9A2E', '#D0620F')
    pill('button_blue.svg', '#8FD3FF', '#3E9BEA', '#1F5FB0')
    pill('button_red.svg', '#FF8A7A', '#E8443B', '#A3161D')
    pill('button_grey.svg', '#D8D2DA', '#A9A0AD', '#6F6674')
    ribbon('ribbon_gold.svg', '#FFE58A', '#FFC23A', '#E08A10')
    ribbon('ribbon_red.svg', '#FF8A7A', '#E8443B', '#A3161D')
    ribbon('ribbon_blue.svg', '#8FD3FF', '#3E9BEA', '#1F5FB0')
    trophy()
    knocked()
    coin_pile()
    play_icon()
    film_icon()
    skull_row()
