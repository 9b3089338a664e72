#!/usr/bin/env bash
# The Qt demo on a virtual X display (no window manager: the window sits
# at 0,0 and the timeline below its menu and tool bars, where the state
# file says).
#
#   xvfb_qt_test.sh pixels DEMO TOOL MATCHER PROJECT WORKDIR
#       the timeline's pixels on the screen equal the tool's render of the
#       same project and size; a screenshot of the whole window is kept as
#       window.png
#   xvfb_qt_test.sh drag DEMO TOOL MATCHER PROJECT WORKDIR
#       (PROJECT: lines with one clip of 100000 ... 200000 on the first) the
#       clip dragged by its body through the X server moves later by the
#       pointer's delta (within a pixel's worth) onto the second line;
#       Ctrl+S saves it for the check
#   xvfb_qt_test.sh playback DEMO TOOL MATCHER PROJECT WORKDIR
#       Space plays the mix (through Qt Multimedia, or without an output
#       device on the silent clock) with the move cursor going on, and Space
#       again stops it with the cursor where it stopped
#
# Exits 77 (skipped) only when no X server can be started.
set -u
mode=$1 demo=$2 tool=$3 matcher=$4 project=$5 work=$6
readonly WIDTH=640 HEIGHT=320
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work" && cd "$work" || exit 1
rm -f state.txt reference.png screen.png window.png demo.log
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
. "$here/../support/xvfb_session.sh"
xvfb_session_start 800x600x24
export QT_QPA_PLATFORM=xcb

state() { sed -n "s/^$1 //p" state.txt; }

# The drag saves over its project: it edits a copy.
if [ "$mode" = drag ]; then
  cp "$project" edited.xml || exit 1
  project=$work/edited.xml
fi
timeout 120 "$demo" "$project" --size ${WIDTH}x${HEIGHT} --position 0,0 --title nuv-qt-xvfb-test \
  --state-file state.txt --messages-to-stderr >demo.log 2>&1 &
demo_pid=$!
pids+=($demo_pid)
if ! wait_for 30 test -s state.txt; then
  echo "the demo showed no window"; cat demo.log; exit 1
fi
imported() { [ "$(state import_percent)" = 100 ]; }
wait_for 60 imported || { echo "the imports did not finish"; cat state.txt; exit 1; }
left=$(state timeline_x) top=$(state timeline_y)

# shows PROJECT: the timeline on the screen equals the tool's render of it.
shows() {
  timeout 120 "$tool" render "$1" reference.png --size ${WIDTH}x${HEIGHT} || return 1
  timeout 90 "$matcher" reference.png "$left" "$top" 60 screen.png
}
# A picture of the whole window, for a person to look at.
screenshot() {
  timeout 60 "$tool" render "$project" whole.png --size 800x600 >/dev/null 2>&1 &&
    timeout 30 "$matcher" whole.png 0 0 0 window.png >/dev/null 2>&1
  return 0
}

case "$mode" in
  pixels)
    shows "$project"
    status=$?
    screenshot
    exit $status
    ;;
  drag)
    start=$(state start_view) end=$(state end_view) header=$(state header_length)
    scale=$(state scale_height) width=$(state width)
    # Approximately where a position lies: the time axis runs from past the
    # header to the right edge (the exact pixel arithmetic is the control's).
    x0=$((header + 2)) span=$((width - 4 - header - 2)) len=$((end - start))
    pos_x() { echo $((left + x0 + ($1 - start) * span / len)); }
    press_x=$(( ($(pos_x 100000) + $(pos_x 200000)) / 2 )) press_y=$((top + 1 + scale + 30))
    dx=60 dy=60
    xdo() { timeout 10 xdotool "$@" || { echo "xdotool $* failed or timed out"; exit 1; }; }
    # The pointer first leaves for a corner: a move to where it already is
    # would never report back to --sync.
    xdo mousemove --sync 700 590
    xdo mousemove --sync $press_x $press_y mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
      xdo mousemove --sync $((press_x + dx * step / 10)) $((press_y + dy * step / 10))
    done
    xdo mouseup 1
    xdo key ctrl+s
    saved() { grep -q '^saved ' demo.log; }
    wait_for 20 saved || { echo "Ctrl+S did not save"; cat demo.log; exit 1; }
    # LINE START for each clip of the saved project.
    clips=$(perl -0ne 'my $l = 0; for my $e (/<Effect>(.*?)<\/Effect>/gs) {
        while ($e =~ /<Selection>.*?<Start>(-?\d+)<\/Start>/gs) { print "$l $1\n" } $l++ }' edited.xml)
    set -- $clips
    [ $# -eq 2 ] || { echo "expected one clip, the saved project holds: $clips"; exit 1; }
    moved_line=$1 moved_start=$2
    expected=$((100000 + dx * len / span)) tolerance=$((len / span + 1))
    [ "$moved_line" = 1 ] || { echo "the clip ended on line $moved_line, not the second"; exit 1; }
    off=$((moved_start - expected)); off=${off#-}
    if [ "$off" -gt "$tolerance" ]; then
      echo "the clip starts at $moved_start; the pointer's $dx pixels take it to $expected (within $tolerance)"
      exit 1
    fi
    echo "dragged by $dx pixels the clip went from 100000 to $moved_start on the second line"
    ;;
  playback)
    xdo() { timeout 10 xdotool "$@" || { echo "xdotool $* failed or timed out"; exit 1; }; }
    # Without a window manager nothing gives the window the keyboard: the test does.
    window=$(timeout 10 xdotool search --sync --name '^nuv-qt-xvfb-test$' | head -1)
    [ -n "$window" ] || { echo "the demo's window was not found"; exit 1; }
    xdo windowfocus --sync "$window"
    xdo key space
    playing() { [ "$(state playing)" = 1 ]; }
    wait_for 20 playing || { echo "Space did not start playback"; cat state.txt demo.log; exit 1; }
    first=$(state move_cursor)
    moved_on() { [ "$(state move_cursor)" -gt "$first" ]; }
    wait_for 20 moved_on || { echo "the cursor stayed at $first while playing"; cat state.txt demo.log; exit 1; }
    xdo key space
    stopped() { [ "$(state playing)" = 0 ]; }
    wait_for 20 stopped || { echo "Space did not stop playback"; cat state.txt demo.log; exit 1; }
    echo "played from $first to $(state move_cursor) and stopped"
    ;;
  *)
    echo "unknown mode $mode"; exit 2
    ;;
esac
