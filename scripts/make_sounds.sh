#!/usr/bin/env bash
# Makes the game's sound files in content/sounds/ with SoX (Debian package sox). The
# files are kept in the repository, so neither the build nor the tests run this script;
# run it after changing a sound here and commit what it writes. -R makes the noise
# repeatable, so the same SoX writes the same bytes. All are 16-bit mono PCM at 11025 Hz,
# which keeps them small; the game plays any rate and width at its own pitch.
set -euo pipefail
cd "$(dirname "$0")/../content/sounds"
command -v sox >/dev/null || { echo "make_sounds.sh needs sox: apt-get install sox"; exit 1; }
wave() { sox -R -n -r 11025 -b 16 -c 1 "$@"; }

# drone.wav: a low hum of three sines under a slow swell, 2 s. Every part completes whole
# cycles in the 2 s, so the sound loops without a click.
wave drone.wav synth 2.0 sine 55 sine 82.5 sine 110 remix - tremolo 0.5 40 gain -n -6

# portal.wav: a rising tone in a rush of noise, swelling and dying away, 1.5 s.
wave portal.wav synth 1.5 sine 150-1200 synth 1.5 pinknoise mix fade q 0.3 1.5 0.6 gain -n -4

# chime.wav: two plucked strings a fifth apart, fading out, 1.2 s.
wave chime.wav synth 1.2 pluck E5 pluck B5 remix - fade 0 1.2 0.8 gain -n -4
