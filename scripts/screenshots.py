#!/usr/bin/env python3
"""Writes the screenshots in docs/images/ with the game itself, one command:

    python3 scripts/screenshots.py

Builds the game (build/), then for each picture runs it headless in a directory of its own
with the build's assets and a short demo that ends with F12, and turns the screenshot.bmp
it writes into a PNG. Most demos are the committed playthrough (content/demos/) cut at a
chosen frame, with the minimap switched off in its first frame and a few keys added at the
end: L to cycle the light mode (the toast names the mode), or F12 in the very frame of a
shot. Another starts the opening scene with C. The game from the title's pictures (murov
--title) are taken in both languages: the title, the game menu, and the tally after the
first level (its part of the playthrough played from a new game). The pictures are the
320x240 frame twice enlarged, as the window shows it four times. Only the standard library
is used."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
BUILD = os.path.join(ROOT, 'build')
IMAGES = os.path.join(ROOT, 'docs', 'images')
PLAYTHROUGH = os.path.join(ROOT, 'content', 'demos', 'playthrough.demo')

# Light mode presses from each level's own mode (the order is flat, lightmap, dynamic):
# the number of L presses that give each mode.
OWN_MODE = {'map': 2, 'level2': 1, 'level3': 2, 'level4': 0, 'level5': 1}
MODES = ('flat', 'lightmap', 'dynamic')

# The frame of the playthrough at which each level is shown in its three light modes.
LEVEL_VIEWS = {'map': 560, 'level2': 3330, 'level3': 8000, 'level4': 10700, 'level5': 14509}


def demo_runs(text):
    """The frames of a demo as (count, keys) runs."""
    runs = []
    for line in text.splitlines():
        if not line.strip() or line.startswith('#'):
            continue
        m = re.match(r'(\d+): (.*)', line)
        runs.append((int(m.group(1)), m.group(2)) if m else (1, line))
    return runs


def add_keys(keys, more):
    names = [k for k in keys.split() if k != '-'] + [k for k in more.split() if k != '-']
    return ' '.join(dict.fromkeys(names)) or '-'


def playthrough_until(frame, last_keys=''):
    """The playthrough's first `frame` frames, M added to the first and last_keys to the
    last."""
    with open(PLAYTHROUGH, encoding='utf-8') as f:
        runs = demo_runs(f.read())
    frames = []
    for count, keys in runs:
        frames.extend([keys] * count)
        if len(frames) >= frame:
            break
    frames = frames[:frame]
    frames[0] = add_keys(frames[0], 'M')
    frames[-1] = add_keys(frames[-1], last_keys)
    return '\n'.join(frames) + '\n'


def mode_demo(level, frame, mode):
    presses = (MODES.index(mode) - OWN_MODE[level]) % 3 or 3
    return playthrough_until(frame) + 'L\n-\n' * presses + '8: -\nF12\n'


# The title over its attract loop; tests/frontend/shipped_title_test.cpp plays the same
# demo and holds the frame to these pictures.
TITLE_DEMO = 'SET language={language}\n150: -\nF12\n'
# A new game at Normal, the intro skipped (Tab), then what follows.
NEW_GAME = 'SET language={language}\n30: -\nRETURN\n-\nRETURN\n-\nTAB\n'
# The playthrough enters the start level's portal in this frame.
FIRST_PORTAL = 3131


def playthrough_frames(count):
    """The playthrough's first `count` frames as demo lines."""
    with open(PLAYTHROUGH, encoding='utf-8') as f:
        runs = demo_runs(f.read())
    lines = []
    for n, keys in runs:
        if count <= 0:
            break
        take = min(n, count)
        lines.append(f'{take}: {keys}')
        count -= take
    return '\n'.join(lines) + '\n'


def title_shots():
    """The game from the title's pictures, each name with its demo."""
    out = {}
    for language, code in (('ru', 0), ('en', 1)):
        out[f'title_{language}.png'] = TITLE_DEMO.format(language=code)
        out[f'menu_{language}.png'] = (NEW_GAME.format(language=code) +
                                       playthrough_frames(200) + 'ESC\n10: -\nF12\n')
        out[f'tally_{language}.png'] = (NEW_GAME.format(language=code) +
                                        playthrough_frames(FIRST_PORTAL) + '60: -\nF12\n')
    return out


def shots():
    out = {}
    for level, frame in LEVEL_VIEWS.items():
        for mode in MODES:
            out[f'{level}_{mode}.png'] = mode_demo(level, frame, mode)
    out['episode.png'] = playthrough_until(10499, 'F12')   # a shot in the armoury's crates
    out['fight.png'] = playthrough_until(706, 'F12')       # a shot in the storeroom
    out['scene.png'] = 'M\nC\n300: -\nF12\n'               # the opening, with a subtitle
    out['ending.png'] = playthrough_until(13800, 'F12')    # the ending's credits
    return out


def bmp_pixels(path):
    with open(path, 'rb') as f:
        data = f.read()
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    rows = [data[offset + y * width * 4:offset + (y + 1) * width * 4] for y in range(abs(height))]
    if height > 0:
        rows.reverse()  # bottom-up
    return width, abs(height), rows


def png_bytes(width, height, rows, scale):
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for x in range(width):
            b, g, r = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            line += bytes((r, g, b)) * scale
        for _ in range(scale):
            raw.append(0)
            raw += line

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    header = struct.pack('>IIBBBBB', width * scale, height * scale, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main():
    subprocess.run(['cmake', '-S', ROOT, '-B', BUILD, '-G', 'Ninja'], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', BUILD], check=True, stdout=subprocess.DEVNULL)
    os.makedirs(IMAGES, exist_ok=True)
    pictures = [(name, demo, []) for name, demo in shots().items()]
    pictures += [(name, demo, ['--title']) for name, demo in title_shots().items()]
    for name, demo, options in pictures:
        with tempfile.TemporaryDirectory() as work:
            shutil.copytree(os.path.join(BUILD, 'assets'), os.path.join(work, 'assets'))
            with open(os.path.join(work, 'shot.demo'), 'w', encoding='utf-8') as f:
                f.write(demo)
            subprocess.run([os.path.join(BUILD, 'murov'), '--headless', '--playdemo', 'shot.demo'] +
                           options, cwd=work, check=True)
            width, height, rows = bmp_pixels(os.path.join(work, 'screenshot.bmp'))
        with open(os.path.join(IMAGES, name), 'wb') as f:
            f.write(png_bytes(width, height, rows, 2))
        print(f'docs/images/{name}')


if __name__ == '__main__':
    sys.exit(main())
