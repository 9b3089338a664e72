#!/usr/bin/env bash
# The demo's playback, headless: --wav plays through the same feed, ring
# and cursor steps as the window, into a file instead of a device.
#
#   playback_test.sh DEMO TOOL PROJECT WORKDIR
#
# Checks that four seconds from 3 s are exactly that slice of the whole mix
# (as `nuvtimeline mix` writes it), that the cursor stopped where the sound
# did, that an edit made during playback is heard within one feed block,
# and that the built-in project finds its shipped clips and is heard.
# Exits 77 (skipped) when sox is missing.
set -u
demo=$1 tool=$2 project=$3 work=$4
readonly SKIP=77 RATE=44100
command -v sox >/dev/null && command -v soxi >/dev/null || { echo "sox is not installed: skipped"; exit $SKIP; }
mkdir -p "$work" && cd "$work" || exit 1
rm -f play.wav full.wav builtin.wav muted.wav

fail() { echo "FAIL: $*"; exit 1; }
rms() { sox "$1" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p'; }

from=$((3 * RATE)) frames=$((4 * RATE))
out=$("$demo" "$project" --wav play.wav --from 3 --seconds 4) || fail "the demo failed: $out"
echo "$out"
expected="sound: play.wav ($frames frames from $from; cursor at $((from + frames)))"
[ "$out" = "$expected" ] || fail "expected '$expected'"
[ "$(soxi -s play.wav)" = "$frames" ] || fail "play.wav holds $(soxi -s play.wav) frames, not $frames"
[ "$(soxi -c play.wav)" = 2 ] || fail "play.wav is not stereo"

"$tool" mix "$project" full.wav >/dev/null || fail "nuvtimeline mix failed"
cmp <(sox full.wav -t s16 - trim "${from}s" "${frames}s") <(sox play.wav -t s16 -) \
  || fail "what playback played differs from the mix between 3 s and 7 s"
level=$(rms play.wav)
echo "RMS of the four seconds: $level"
awk -v l="$level" 'BEGIN { exit !(l > 0.005) }' || fail "play.wav is (nearly) silent: RMS $level"

# Every line unchecked once the feed has read half a second: what the feed
# read before the edit began is the mix, and from the block after the one it
# was reading when the edit was done (2048 frames) on, silence.  A machine so
# slow that the feed read the whole mix first cannot show it.
readonly BLOCK=2048
out=$("$demo" "$project" --wav muted.wav --seconds 20 --mute-at 0.5) || fail "the demo failed: $out"
echo "$out"
begun=$(echo "$out" | sed -n 's/^edit: every line unchecked after \([0-9]*\) frames mixed, done at [0-9]*$/\1/p')
done=$(echo "$out" | sed -n 's/^edit: every line unchecked after [0-9]* frames mixed, done at \([0-9]*\)$/\1/p')
[ -n "$begun" ] && [ -n "$done" ] || fail "the demo did not say when it made the edit"
total=$(soxi -s muted.wav)
if [ $((done + BLOCK)) -ge "$total" ]; then
  echo "the feed read the whole mix before the edit ($done of $total frames): not checked"
else
  cmp <(sox full.wav -t s16 - trim 0 "${begun}s") <(sox muted.wav -t s16 - trim 0 "${begun}s") \
    || fail "before the edit, playback differs from the mix"
  after=$(sox muted.wav -n trim "$((done + BLOCK))s" stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
  echo "peak from the block after the edit on: $after"
  awk -v a="$after" 'BEGIN { exit !(a == 0) }' || fail "playback still sounds more than one block after the edit: peak $after"
fi

# The built-in project: its clips come from the shipped media folder.
out=$("$demo" --wav builtin.wav --seconds 2 2>&1) || fail "the demo failed on its own project: $out"
case "$out" in *"not in"*) fail "the built-in project did not find its clips: $out" ;; esac
[ "$(soxi -s builtin.wav)" = $((2 * RATE)) ] || fail "builtin.wav holds $(soxi -s builtin.wav) frames"
level=$(rms builtin.wav)
echo "RMS of the built-in project's first two seconds: $level"
awk -v l="$level" 'BEGIN { exit !(l > 0.005) }' || fail "the built-in project is (nearly) silent: RMS $level"
echo PASS
