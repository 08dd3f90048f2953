#!/usr/bin/env python3
"""Makes the shipped episode's music: freedoom's MIDI tracks rendered to Ogg Vorbis.

A one-off authoring step, not part of the build: the Ogg files it writes are committed in
content/music/ (with freedoom's licence and credits beside them) and the build copies
them. Run it again after changing the table below and commit what it writes:

    python3 scripts/make_music.py            # fetches freedoom with apt-get download
    python3 scripts/make_music.py --deb FILE # or takes a downloaded package

The package is only downloaded and unpacked, as scripts/import_freedoom.py does, never
installed. Each track is a MIDI lump of its WAD, rendered once with fluidsynth and the
General MIDI soundfont of Debian's fluid-soundfont-gm at 48,000 Hz (the game's own rate,
so it plays without resampling), cut to at most MAX_SECONDS, its silence at both ends
trimmed, brought to a peak 3 dB below full scale and its last two seconds faded out with
SoX, and encoded by oggenc (SoX with -R and oggenc with a fixed serial number, so the
same tools write the same bytes again). It needs the
Debian packages fluidsynth, fluid-soundfont-gm, sox and vorbis-tools; the build and the
tests need none of them."""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import import_freedoom  # noqa: E402  (the WAD reader and the package steps)

HERE = os.path.dirname(os.path.abspath(__file__))
MUSIC_DIR = os.path.join(HERE, '..', 'content', 'music')
SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
MAX_SECONDS = 150
QUALITY = '0'  # oggenc -q: about 64 kbit/s, so the five tracks stay well under 8 MB

# The track of each level: a music lump of freedoom2.wad for each Ogg file.
TRACKS = {
    'checkpoint.ogg': 'D_RUNNIN',  # map: the checkpoint
    'laboratory.ogg': 'D_STALKS',  # level2
    'catacombs.ogg': 'D_THE_DA',   # level3, the dark level
    'armoury.ogg': 'D_SHAWN',      # level4
    'surface.ogg': 'D_READ_M',     # level5, the surface and the ending
}


def need(tool, package):
    if subprocess.run(['sh', '-c', f'command -v {tool}'], capture_output=True).returncode != 0:
        sys.exit(f'make_music.py needs {tool}: apt-get install {package}')


def render(midi, out, work):
    raw = os.path.join(work, 'raw.wav')
    # Floating-point samples, so a loud passage is not cut; SoX brings every track to the
    # same peak below.
    subprocess.run(['fluidsynth', '-n', '-i', '-q', '-r', '48000', '-g', '0.15', '-O', 'float',
                    '-F', raw, SOUNDFONT, midi], check=True)
    cut = os.path.join(work, 'cut.wav')
    # Silence off both ends, at most MAX_SECONDS, and a fade over the last two seconds.
    subprocess.run(['sox', '-R', raw, '-b', '16', cut, 'silence', '1', '0.05', '0.1%', 'reverse',
                    'silence', '1', '0.05', '0.1%', 'reverse', 'trim', '0', str(MAX_SECONDS),
                    'gain', '-n', '-3'], check=True)
    length = float(subprocess.run(['soxi', '-D', cut], capture_output=True, text=True,
                                  check=True).stdout)
    faded = os.path.join(work, 'faded.wav')
    subprocess.run(['sox', '-R', cut, faded, 'fade', 't', '0', str(length), '2'], check=True)
    subprocess.run(['oggenc', '-Q', '-q', QUALITY, '--resample', '48000', '--serial', '1', '-o', out,
                    faded],
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--deb', help='a downloaded freedoom .deb (default: apt-get download)')
    parser.add_argument('--out', default=MUSIC_DIR, help='where the tracks go')
    args = parser.parse_args()
    for tool, package in (('fluidsynth', 'fluidsynth'), ('sox', 'sox'), ('soxi', 'sox'),
                          ('oggenc', 'vorbis-tools')):
        need(tool, package)
    if not os.path.isfile(SOUNDFONT):
        sys.exit(f'{SOUNDFONT} is missing: apt-get install fluid-soundfont-gm')
    with tempfile.TemporaryDirectory() as work:
        deb = os.path.abspath(args.deb) if args.deb else import_freedoom.fetch(work)
        tree, wad_path = import_freedoom.unpack(deb, os.path.join(work, 'tree'))
        wad = import_freedoom.Wad(wad_path)
        os.makedirs(args.out, exist_ok=True)
        for name, lump in TRACKS.items():
            midi = os.path.join(work, lump + '.mid')
            with open(midi, 'wb') as f:
                f.write(wad.by_name[lump])
            render(midi, os.path.join(args.out, name), work)
            print(f'{name}: {lump}, {os.path.getsize(os.path.join(args.out, name))} bytes')
        import_freedoom.write_licence(
            tree, args.out, 'The music of this folder, which scripts/make_music.py rendered from the\n'
            "freedoom package's MIDI tracks, is under its licence")


if __name__ == '__main__':
    main()
