#!/usr/bin/env bash
# Makes the game's own sound files in content/sounds/ with SoX (Debian package sox). The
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

# hum.wav: the laboratory's hum, a mains tone and its overtones under a slow swell, 2 s; whole
# cycles in the 2 s, so it loops without a click.
wave hum.wav synth 2.0 sine 60 sine 120 sine 180 sine 240 remix - tremolo 0.5 25 gain -n -9

# wind.wav: the wind in the catacombs, brown noise through a low pass that swells once in
# its 4 s, faded in and out over 50 ms at its ends so the loop does not click.
wave wind.wav synth 4.0 brownnoise lowpass 500 tremolo 0.25 70 fade q 0.05 4.0 0.05 gain -n -6

# machine.wav: the armoury's machines, a low buzz that throbs four times in its 2 s.
wave machine.wav synth 2.0 square 55 sine 110 remix - lowpass 700 tremolo 2 80 gain -n -8

# ending.wav: the ending tune, 21 s: four phrases of plucked notes in quarters of half a
# second (notes as semitones from A4) over a soft chord of two sines each.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
phrases=(
  "0 3 7 12 10 7 3 5 7:2"       # A minor
  "-4 0 3 8 7 3 0 2 3:2"        # F major
  "-7 -4 0 5 3 0 -4 -2 0:2"     # D minor
  "-5 -1 2 7 5 2 -1 2 0:4"      # E major, home to A
)
chords=("-12 -5" "-16 -9" "-19 -12" "-17 -10")
lengths=(5 5 5 6)
parts=()
for p in 0 1 2 3; do
  notes=()
  n=0
  for note in ${phrases[$p]}; do
    beats=1
    [[ $note == *:* ]] && beats=${note#*:} note=${note%:*}
    length=$(awk "BEGIN { print $beats * 0.5 }")
    wave "$tmp/n$p-$n.wav" synth "$length" pluck %"$note" fade 0 "$length" "$length"
    notes+=("$tmp/n$p-$n.wav")
    n=$((n + 1))
  done
  sox "${notes[@]}" "$tmp/melody$p.wav"
  read -r low high <<<"${chords[$p]}"
  wave "$tmp/chord$p.wav" synth "${lengths[$p]}" sine %"$low" sine %"$high" remix - \
       fade q 0.5 "${lengths[$p]}" 1.0 gain -n -16
  sox -m "$tmp/melody$p.wav" "$tmp/chord$p.wav" "$tmp/phrase$p.wav"
  parts+=("$tmp/phrase$p.wav")
done
sox "${parts[@]}" ending.wav gain -n -3
