#!/usr/bin/env python3
"""Makes the shipped wall textures, sprites and sounds that come from Debian's freedoom
package.

A one-off authoring step, not part of the build: the PNG images and wave files it writes
are committed in content/textures/ and content/sounds/; the build packs the images with
murov-texpack and copies the sounds. Run it again after changing the tables below and
commit what it writes:

    python3 scripts/import_freedoom.py            # fetches freedoom with apt-get download
    python3 scripts/import_freedoom.py --deb FILE # or takes a downloaded package

The package is only downloaded and unpacked (apt-get download, dpkg-deb -x), never
installed. Its WAD file is read here: the palette, the patch pictures and the texture
definitions that compose wall textures from them, and the sprite frames. Each slot below
picks one picture, crops or repeats it to 128x128 (walls) or scales it by a whole factor
onto a 128x128 transparent canvas, standing on the bottom edge (sprites), and softens the
finest detail a little, which would otherwise shimmer on a 320x240 screen when walking.
The sounds are the WAD's own 8-bit sound lumps, written as 8-bit PCM wave files at their
own rate. Besides them it writes the package's licence and credits in both folders.

Only the standard library is used (zlib for PNG), so no image package is needed."""

import argparse
import glob
import gzip
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURE_DIR = os.path.join(HERE, '..', 'content', 'textures')
SOUND_DIR = os.path.join(HERE, '..', 'content', 'sounds')
SIZE = 128

# What each image is made of. Walls: a composed texture of the WAD, repeated across 128x128
# when narrower, cropped from `at` when larger. Sprites: a sprite frame scaled by `scale`
# (nearest texel) and stood centred on the bottom edge of the canvas; at 2 a person is
# nearly as tall as a wall, as in a room, and smaller things keep that proportion.
# `soften` mixes each texel with its neighbours (0 = off, 1 = a light 1-2-1 filter); `gain`
# scales the colour, for walls that the engine's shading would otherwise leave too dark.
IMAGES = {
    'brick.png': dict(texture='BIGBRIK1', soften=1, gain=1.6),    # slot 1, walls '#'
    'crates.png': dict(texture='WOOD10', soften=1, gain=1.2),     # slot 2
    'stone.png': dict(texture='STONE2', soften=1, gain=1.3),      # slot 3
    'metal.png': dict(texture='SUPPORT2', soften=1),              # slot 4, columns
    'door.png': dict(texture='BIGDOOR2', soften=1, gain=1.2),     # slot 5
    'panels.png': dict(texture='STARGR2', soften=1),              # slot 7
    'rock.png': dict(texture='ROCK4', soften=1, gain=1.2),        # slot 9
    'lamp.png': dict(sprite='CBRAA0', scale=2),                   # slot 10
    'barrel.png': dict(sprite='BAR1A0', scale=3),                 # slot 11
    'enemy.png': dict(sprite='POSSA1', scale=2),                  # slot 13
    'ammo_pack.png': dict(sprite='AMMOA0', scale=3),              # slot 15
}

# The sounds: a sound lump of the WAD for each wave file. Besides the scene sound, the
# game's effects, one for each of its events (portal.wav, the portal's, is our own).
SOUNDS = {
    'teleport.wav': 'DSTELEPT',  # the arrival through a portal
    'knife.wav': 'DSPUNCH',
    'pistol.wav': 'DSPISTOL',
    'shotgun.wav': 'DSSHOTGN',
    'empty.wav': 'DSTINK',  # a pull of the trigger with too little ammunition
    'door_open.wav': 'DSDOROPN',
    'door_close.wav': 'DSDORCLS',
    'pickup_health.wav': 'DSITEMUP',
    'pickup_ammo.wav': 'DSWPNUP',
    'pickup_key.wav': 'DSGETPOW',
    'switch.wav': 'DSSWTCHN',
    'enemy_alert.wav': 'DSPOSIT1',
    'enemy_attack.wav': 'DSCLAW',
    'enemy_pain.wav': 'DSPOPAIN',
    'enemy_death.wav': 'DSPODTH1',
    'player_pain.wav': 'DSPLPAIN',
    'player_death.wav': 'DSPLDETH',
    'barrel.wav': 'DSBAREXP',
    'use_nothing.wav': 'DSNOWAY',
}


# --- The WAD file -------------------------------------------------------------------------

def read_wad(path):
    """The lumps of a WAD file, as (name, bytes) in directory order."""
    with open(path, 'rb') as f:
        data = f.read()
    magic, count, directory = struct.unpack_from('<4sii', data, 0)
    if magic not in (b'IWAD', b'PWAD'):
        sys.exit(f'{path}: not a WAD file')
    lumps = []
    for i in range(count):
        offset, size, name = struct.unpack_from('<ii8s', data, directory + 16 * i)
        lumps.append((name.rstrip(b'\0').decode('latin-1').upper(), data[offset:offset + size]))
    return lumps


class Wad:
    def __init__(self, path):
        self.lumps = read_wad(path)
        self.by_name = {}
        for name, data in self.lumps:
            self.by_name.setdefault(name, data)
        raw = self.by_name['PLAYPAL'][:768]
        self.palette = [tuple(raw[3 * i:3 * i + 3]) for i in range(256)]
        self.textures = self._texture_definitions()

    def _texture_definitions(self):
        names = self.by_name['PNAMES']
        count = struct.unpack_from('<i', names, 0)[0]
        patch_names = [names[4 + 8 * i:12 + 8 * i].rstrip(b'\0').decode('latin-1').upper()
                       for i in range(count)]
        textures = {}
        for lump in ('TEXTURE1', 'TEXTURE2'):
            table = self.by_name.get(lump)
            if table is None:
                continue
            for i in range(struct.unpack_from('<i', table, 0)[0]):
                at = struct.unpack_from('<i', table, 4 + 4 * i)[0]
                name, _, width, height, _, patch_count = struct.unpack_from('<8siHHiH', table, at)
                patches = []
                for j in range(patch_count):
                    x, y, patch, _, _ = struct.unpack_from('<hhHHH', table, at + 22 + 10 * j)
                    patches.append((x, y, patch_names[patch]))
                textures[name.rstrip(b'\0').decode('latin-1').upper()] = (width, height, patches)
        return textures

    def picture(self, name):
        """A picture lump as (width, height, texels): palette indices, None where empty."""
        data = self.by_name[name]
        width, height = struct.unpack_from('<HH', data, 0)
        texels = [None] * (width * height)
        for x in range(width):
            at = struct.unpack_from('<I', data, 8 + 4 * x)[0]
            top = -1
            while data[at] != 255:
                row = data[at]
                if row <= top:  # a post in a tall picture counts on from the one before
                    row += top
                top = row
                length = data[at + 1]
                for i in range(length):
                    if row + i < height:
                        texels[(row + i) * width + x] = data[at + 3 + i]
                at += length + 4
        return width, height, texels

    def texture(self, name):
        """A wall texture composed from its patches, as (width, height, texels)."""
        width, height, patches = self.textures[name]
        texels = [None] * (width * height)
        for ox, oy, patch in patches:
            pw, ph, pt = self.picture(patch)
            for y in range(max(0, -oy), min(ph, height - oy)):
                for x in range(max(0, -ox), min(pw, width - ox)):
                    v = pt[y * pw + x]
                    if v is not None:
                        texels[(y + oy) * width + x + ox] = v
        return width, height, texels


# --- Images -------------------------------------------------------------------------------

def to_rgb(wad, texels):
    return [None if v is None else wad.palette[v] for v in texels]


def wall_image(wad, recipe):
    width, height, texels = wad.texture(recipe['texture'])
    rgb = to_rgb(wad, texels)
    ox, oy = recipe.get('at', (0, 0))
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            c = rgb[((y + oy) % height) * width + (x + ox) % width]
            out.append(c if c is not None else (0, 0, 0))
    return out


def sprite_image(wad, recipe):
    width, height, texels = wad.picture(recipe['sprite'])
    rgb = to_rgb(wad, texels)
    k = recipe['scale']
    w, h = int(width * k + 0.5), int(height * k + 0.5)
    if w > SIZE or h > SIZE:
        sys.exit(f"{recipe['sprite']}: {width}x{height} times {k} does not fit {SIZE}x{SIZE}")
    left = (SIZE - w) // 2
    top = SIZE - h
    out = [None] * (SIZE * SIZE)
    for y in range(h):
        for x in range(w):
            out[(top + y) * SIZE + left + x] = rgb[int(y * height / h) * width + int(x * width / w)]
    return out


def soften(image):
    """A light 1-2-1 filter in both directions over the opaque texels; transparent texels
    and the canvas edges are left out of the mix."""
    out = list(image)
    for y in range(SIZE):
        for x in range(SIZE):
            if image[y * SIZE + x] is None:
                continue
            total = [0, 0, 0]
            weight = 0
            for dy, wy in ((-1, 1), (0, 2), (1, 1)):
                for dx, wx in ((-1, 1), (0, 2), (1, 1)):
                    xx, yy = x + dx, y + dy
                    if not (0 <= xx < SIZE and 0 <= yy < SIZE):
                        continue
                    c = image[yy * SIZE + xx]
                    if c is None:
                        continue
                    w = wx * wy
                    weight += w
                    for i in range(3):
                        total[i] += c[i] * w
            # Half the filtered colour and half the texel itself: edges stay crisp.
            c = image[y * SIZE + x]
            out[y * SIZE + x] = tuple((c[i] + (total[i] + weight // 2) // weight + 1) // 2
                                      for i in range(3))
    return out


def adjust(image, gain):
    return [None if c is None else tuple(min(255, int(v * gain + 0.5)) for v in c) for c in image]


def png_bytes(image, alpha):
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)
        for x in range(SIZE):
            c = image[y * SIZE + x]
            if alpha:
                raw += bytes((255, 0, 255, 0)) if c is None else bytes(c) + b'\xff'
            else:
                raw += bytes(c)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def wave_bytes(lump):
    """A sound lump (format 3: rate, sample count, 8-bit unsigned samples padded by 16
    bytes at each end) as a wave file of 8-bit PCM."""
    kind, rate, count = struct.unpack_from('<HHI', lump, 0)
    if kind != 3 or count < 32 or 8 + count > len(lump):
        sys.exit('not a sound lump of format 3')
    samples = lump[8 + 16:8 + count - 16]
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + \
        struct.pack('<I', len(samples)) + samples + (b'\x80' if len(samples) % 2 else b'')
    return b'RIFF' + struct.pack('<I', len(body)) + body


def make_image(wad, recipe):
    image = wall_image(wad, recipe) if 'texture' in recipe else sprite_image(wad, recipe)
    if recipe.get('soften', 0):
        image = soften(image)
    if recipe.get('gain', 1.0) != 1.0:
        image = adjust(image, recipe['gain'])
    # The engine takes 0xFF00FF as the transparent key: no opaque texel may be that colour.
    image = [(254, 0, 254) if c == (255, 0, 255) else c for c in image]
    return png_bytes(image, alpha='sprite' in recipe)


# --- The package --------------------------------------------------------------------------

def unpack(deb, into):
    subprocess.run(['dpkg-deb', '-x', deb, into], check=True)
    wads = glob.glob(os.path.join(into, '**', 'freedoom2.wad'), recursive=True)
    if not wads:
        sys.exit(f'{deb}: no freedoom2.wad inside')
    return into, wads[0]


def fetch(into):
    subprocess.run(['apt-get', 'download', 'freedoom'], cwd=into, check=True)
    debs = glob.glob(os.path.join(into, 'freedoom_*.deb'))
    if not debs:
        sys.exit('apt-get download freedoom gave no package')
    return debs[0]


def write_licence(tree, out_dir,
                  made='The images and sounds of this folder that scripts/import_freedoom.py made from\n'
                       'the freedoom package are under its licence'):
    """The package's licence text and its list of contributors (names and what they made;
    their addresses are left out), beside the files made from it."""
    copyright_file = glob.glob(os.path.join(tree, '**', 'doc', 'freedoom', 'copyright'),
                               recursive=True)[0]
    with open(copyright_file, encoding='utf-8') as f:
        text = f.read()
    licence = text[text.index('License: freedoom-license\n Copyright'):]
    lines = [line[1:] if line.startswith(' ') else line for line in licence.splitlines()[1:]]
    lines = ['' if line == '.' else line for line in lines]
    with open(os.path.join(out_dir, 'FREEDOOM-LICENSE.txt'), 'w', encoding='utf-8') as f:
        f.write(made + ':\n\n' + '\n'.join(lines).strip() + '\n')
    credits_file = glob.glob(os.path.join(tree, '**', 'doc', 'freedoom', 'CREDITS.gz'),
                             recursive=True)[0]
    with gzip.open(credits_file, 'rt', encoding='utf-8', errors='replace') as f:
        entries = f.read().split('\n\n')
    people = []
    for entry in entries:
        fields = {}
        for line in entry.splitlines():
            if len(line) > 3 and line[1:3] == ': ':
                fields.setdefault(line[0], []).append(line[3:].strip())
        name = ' / '.join(fields.get('N', []) + fields.get('S', []))
        if name:
            people.append(f"{name}: {', '.join(fields.get('D', []))}".rstrip(': '))
    with open(os.path.join(out_dir, 'FREEDOOM-CREDITS.txt'), 'w', encoding='utf-8') as f:
        f.write('Contributors to the freedoom project, from the package\'s CREDITS file:\n\n' +
                '\n'.join(people) + '\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--deb', help='a downloaded freedoom .deb (default: apt-get download)')
    parser.add_argument('--out', default=TEXTURE_DIR, help='where the images go')
    parser.add_argument('--sounds', default=SOUND_DIR, help='where the sounds go')
    parser.add_argument('--only', nargs='*', help='make only these images')
    parser.add_argument('--pick', nargs='*', default=[],
                        help='try another picture: NAME.png=TEXTURE or NAME.png=sprite:FRAME:SCALE')
    args = parser.parse_args()
    for pick in args.pick:
        name, what = pick.split('=', 1)
        if what.startswith('sprite:'):
            _, frame, scale = what.split(':')
            IMAGES[name] = dict(sprite=frame, scale=float(scale))
        else:
            IMAGES[name] = dict(texture=what, soften=1)
    with tempfile.TemporaryDirectory() as work:
        deb = os.path.abspath(args.deb) if args.deb else fetch(work)
        tree, wad_path = unpack(deb, os.path.join(work, 'tree'))
        wad = Wad(wad_path)
        os.makedirs(args.out, exist_ok=True)
        for name, recipe in IMAGES.items():
            if args.only and name not in args.only:
                continue
            with open(os.path.join(args.out, name), 'wb') as f:
                f.write(make_image(wad, recipe))
            print(f'{name}: {recipe}')
        if not args.only:
            os.makedirs(args.sounds, exist_ok=True)
            for name, lump in SOUNDS.items():
                with open(os.path.join(args.sounds, name), 'wb') as f:
                    f.write(wave_bytes(wad.by_name[lump]))
                print(f'{name}: {lump}')
            write_licence(tree, args.out)
            write_licence(tree, args.sounds)


if __name__ == '__main__':
    main()
