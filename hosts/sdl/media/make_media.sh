#!/usr/bin/env bash
# Makes the demo project's three clips (run once; the results are kept in
# the repository).  SoX 14.4, 44.1 kHz, 120 beats a minute: one beat is
# 22050 frames, an eighth 11025.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
R="-r 44100 -c 1 -b 16"

# Drums, 2 s mono: one bar of eighths, kick, hat and snare, each slot 11025 frames.
sox $R -n $R "$work/kick.wav"  synth 11025s sine 160:45 fade l 0 11025s 10000s gain -2
sox $R -n $R "$work/hat.wav"   synth 2646s whitenoise gain -6 highpass 7000 fade l 0 2646s 2400s gain -9 pad 0 8379s
sox $R -n $R "$work/noise.wav" synth 6615s whitenoise gain -6 lowpass 6000 highpass 400 fade l 0 6615s 6000s gain -5
sox $R -n $R "$work/body.wav"  synth 6615s sine 190 fade l 0 6615s 6000s gain -6
sox -m "$work/noise.wav" "$work/body.wav" "$work/snare.wav" pad 0 4410s
sox -m "$work/kick.wav" "$work/hat.wav" "$work/kickhat.wav"
sox "$work/kick.wav" "$work/hat.wav" "$work/snare.wav" "$work/hat.wav" \
    "$work/kickhat.wav" "$work/kick.wav" "$work/snare.wav" "$work/hat.wav" \
    -C 8 drums.flac gain -n -3

# Bass, 4 s mono: A1, C2, D2, G1, a second each, a filtered saw with a pluck.
for note in A1 C2 D2 G1; do
  sox $R -n $R "$work/bass_$note.wav" synth 44100s sawtooth "$note" gain -6 lowpass 500 lowpass 900 fade l 0.004 44100s 36000s
done
sox "$work/bass_A1.wav" "$work/bass_C2.wav" "$work/bass_D2.wav" "$work/bass_G1.wav" -C 8 bass.flac gain -n -4

# Pad, 6 s stereo: an A minor chord of saws, softened, swelling in
# and out, the notes spread across the two channels.
sox -r 44100 -c 4 -n -r 44100 -c 4 -b 16 "$work/chord.wav" synth 264600s sawtooth A3 sawtooth C4 sawtooth E4 sawtooth A4 gain -6 \
    lowpass 1400 lowpass 1800
sox "$work/chord.wav" -c 2 -C 3 pad.ogg remix 1v0.4,2v0.25,3v0.15,4v0.25 1v0.15,2v0.25,3v0.4,4v0.25 \
    tremolo 0.5 20 fade h 2 264600s 2.5 gain -n -6
