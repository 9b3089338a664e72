#!/usr/bin/env bash
# The command-line tool on a table of projects: exit code, the message on
# standard error, and the length and level of what it wrote (sox stat).
# usage: tool_cases.sh NUVTIMELINE SOURCE_DIR WORK_DIR
set -uo pipefail
TOOL=$1
SOURCE=$2
WORK=$3
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Fixtures: a 2 s tone at half scale (48 kHz stereo), three formats, a text
# file named .wav and an MP3 whose frames after the first are garbage.
sox -n -r 48000 -c 2 tone.wav synth 2 sine 440 vol 0.5
sox -n -r 44100 -c 2 a.wav synth 1.5 sine 440 vol 0.5
sox -n -r 22050 -c 1 b.flac synth 1 sine 660 vol 0.5
ffmpeg -v error -f lavfi -i 'aevalsrc=0.5*sin(2*PI*880*t)|0.5*sin(2*PI*880*t):s=48000:d=2' -y c.mp3
echo "this is not a sound" > text.wav
{ head -c 400 c.mp3; yes 'not an mpeg frame' | head -c 20000; } > corrupt.mp3

# one_clip NAME FILE [CHECKED] [ENABLED]: a project of one line holding a 2 s clip of FILE.
one_clip() {
  cat > "$1.xml" <<XML
<Lines><MaxPos>1000000</MaxPos><MinPos>0</MinPos><Items><Effect><Caption>Line</Caption><Checked>${3:--1}</Checked><Enabled>${4:--1}</Enabled><Selections><Selection><Start>0</Start><End>96000</End><FileName>$2</FileName><StartMSec>-1</StartMSec><EndMSec>-1</EndMSec><OutFileName>$1.tlt</OutFileName></Selection></Selections></Effect></Items></Lines>
XML
}
one_clip missing nothere.wav
one_clip text text.wav
one_clip corrupt corrupt.mp3
one_clip unchecked tone.wav 0 -1
# The minimal project of docs/project-format.md, as it stands there.
awk '/^```xml$/ { on = 1; next } /^```$/ { if (on) exit } on' "$SOURCE/docs/project-format.md" > documented.xml
"$TOOL" project made.xml a.wav b.flac c.mp3 || fail "project exits $?"
grep -c '<Checked>-1</Checked><Enabled>-1</Enabled>' made.xml | grep -qx 3 || fail "project: not three checked, enabled lines"

stat_of() { sox "$1" -n stat 2>&1 | awk -v key="$2" -F: '$1 ~ key { gsub(/ /, "", $2); print $2 }'; }

# case ARGS... -- EXIT 'MESSAGE' OUTPUT LENGTH_MIN LENGTH_MAX LEVEL_MIN LEVEL_MAX
# (OUTPUT '-' when nothing may be written)
check() {
  local args=() ; while [ "$1" != "--" ]; do args+=("$1"); shift; done; shift
  local want=$1 message=$2 out=$3 lmin=${4:-} lmax=${5:-} amin=${6:-} amax=${7:-}
  rm -f out.wav out.png
  "$TOOL" "${args[@]}" >stdout.txt 2>stderr.txt
  local got=$?
  [ "$got" = "$want" ] || fail "${args[*]}: exit $got, wanted $want: $(cat stderr.txt)"
  [ -z "$message" ] || grep -qF -- "$message" stderr.txt stdout.txt || fail "${args[*]}: no '$message' in: $(cat stderr.txt)"
  if [ "$out" = "-" ]; then
    [ ! -e out.wav ] && [ ! -e out.png ] || fail "${args[*]}: wrote an output"
    return
  fi
  [ -s "$out" ] || { fail "${args[*]}: no $out"; return; }
  [ -z "$lmin" ] && return
  local length level
  length=$(stat_of "$out" 'Length')
  level=$(stat_of "$out" 'Maximum amplitude')
  awk -v v="$length" -v a="$lmin" -v b="$lmax" 'BEGIN { exit !(v >= a && v <= b) }' || fail "${args[*]}: length $length not in [$lmin, $lmax]"
  awk -v v="$level" -v a="$amin" -v b="$amax" 'BEGIN { exit !(v >= a && v <= b) }' || fail "${args[*]}: level $level not in [$amin, $amax]"
  echo "ok: ${args[*]}: length $length s, level $level"
}

check mix missing.xml out.wav -- 1 "'nothere.wav': no such file" -
check mix missing.xml out.wav --allow-missing -- 0 "the mix is silent" out.wav 2 2 0 0
check mix text.xml out.wav -- 1 "'text.wav': is not an audio file" -
check mix corrupt.xml out.wav -- 1 "no sound can be decoded" -
check mix unchecked.xml out.wav -- 0 'line 1 "Line" is unchecked: it is not mixed' out.wav 2 2 0 0
check mix unchecked.xml out.wav -- 0 "the mix is silent: no line is both checked and enabled" out.wav 2 2 0 0
# One clip alone plays at half its level: 0.5 becomes 0.25.
check mix documented.xml out.wav -- 0 "96000 frames" out.wav 2 2 0.24 0.26
check mix documented.xml out.wav --range 48000 72000 -- 0 "24000 frames" out.wav 0.5 0.5 0.24 0.26
check mix documented.xml out.wav --to-max -- 0 "frames" out.wav 20.8 20.9 0.24 0.26
# Three lines averaged: each at most 0.5 x 0.5 / 3; the decoder pads the MP3 a little.
check mix made.xml out.wav -- 0 "frames" out.wav 2 2.1 0.12 0.25
check render missing.xml out.png -- 1 "'nothere.wav': no such file" -
check render missing.xml out.png --allow-missing -- 0 "the project is silent" out.png
check render made.xml out.png -- 0 "" out.png
check render documented.xml out.png --size 32767x32767 -- 2 "beyond what the control draws" -
check render documented.xml out.png --size 40000x10 -- 2 "beyond what the control draws" -
check info nothere.wav -- 1 "no such file" -
check info text.wav -- 1 "is not an audio file" -
check info corrupt.mp3 -- 1 "no sound can be decoded" -
check project out.xml tone.wav nothere.wav -- 1 "'nothere.wav': no such file" -
[ ! -e out.xml ] || fail "project wrote a project naming a missing file"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
