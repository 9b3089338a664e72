#!/usr/bin/env bash
# The demo host on a virtual X display.
#
#   xvfb_test.sh pixels DEMO TOOL MATCHER PROJECT WORKDIR
#       the window's pixels equal the headless frame of the same project and size
#   xvfb_test.sh resize DEMO TOOL MATCHER PROJECT WORKDIR
#       after the X server resizes the window, its pixels equal the headless
#       frame at the new size
#   xvfb_test.sh zoom DEMO TOOL MATCHER PROJECT WORKDIR
#       a click on the zoom-in button through the X server narrows the view
#   xvfb_test.sh zoom-key DEMO TOOL MATCHER PROJECT WORKDIR
#       the host's zoom key (Ctrl and +) through the X server narrows the view
#   xvfb_test.sh scroll-arrow DEMO TOOL MATCHER PROJECT WORKDIR
#       a click on the horizontal bar's right arrow (a project whose lines
#       leave no vertical bar) moves the view later
#   xvfb_test.sh playback DEMO TOOL MATCHER PROJECT WORKDIR
#       Space plays the mixdown (into SDL's disk audio device) with the move
#       cursor following and stops it; the cursor stays where it stopped,
#       and what was played is not silent (measured with sox)
#   xvfb_test.sh playback-no-device DEMO TOOL MATCHER PROJECT WORKDIR
#       with no audio device the demo says so and plays without sound: the
#       cursor follows, stops, and Space again goes on from where it stopped
#   xvfb_test.sh wheel DEMO TOOL MATCHER PROJECT WORKDIR
#       a turn of the wheel pans the view later by a tenth of its width, and
#       the window shows it: its pixels equal the headless frame in that view
#   xvfb_test.sh ctrl-wheel DEMO TOOL MATCHER PROJECT WORKDIR
#       Ctrl and the wheel zoom in around the pointer: the position under it
#       stays within a pixel, and the window equals the frame in the new view
#   xvfb_test.sh zoom-fit DEMO TOOL MATCHER PROJECT WORKDIR
#       (PROJECT: one_clip.xml) Ctrl+0 fits the view to the clip, with a
#       twentieth of its length either side, and the window shows that view
#   xvfb_test.sh select DEMO TOOL MATCHER PROJECT WORKDIR
#       (PROJECT: the demo project) a click on a clip changes the clip's pixels
#   xvfb_test.sh home DEMO TOOL MATCHER PROJECT WORKDIR
#       (PROJECT: the demo project) after playing and stopping, the cursor
#       stays on the screen; Home moves it to the start, and the scale shows it
#   xvfb_test.sh drag DEMO TOOL MATCHER PROJECT WORKDIR
#       (PROJECT: two lines, one clip of 100000 ... 200000 on the first)
#       the clip dragged by its body through the X server ends where the
#       pixel delta takes it; dragged again with Ctrl held onto the second
#       line it is copied; Ctrl+Z takes the copy and then the move back,
#       Ctrl+Y redoes the move; a click and Delete delete it, Ctrl+L adds a
#       line.  Ctrl+S saves each state for the checks.
#
# Exits 77 (skipped) only when no X server can be started.  Every wait has a
# deadline; nothing sleeps for a fixed time.
set -u
mode=$1 demo=$2 tool=$3 matcher=$4 project=$5 work=$6
readonly WIDTH=480 HEIGHT=300
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work" && cd "$work" || exit 1
rm -f display.txt state.txt reference.png screen.png before.png demo.log audio.raw
# The demo's working folder (one per project) is this run's own.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# The X server, the processes ended at exit (the demo before the server it
# draws on) and wait_for, shared with the Qt demo's test.
. "$here/../support/xvfb_session.sh"
xvfb_session_start 800x600x24
export SDL_VIDEODRIVER=x11
# Sound goes to a file, never to the machine's speakers.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
[ "$mode" = playback-no-device ] && export SDL_AUDIODRIVER=no-such-driver

state() { sed -n "s/^$1 //p" state.txt; }

# matches_view START END: the window's pixels equal the headless frame of
# the project in that view (the same document with only the view changed).
matches_view() {
  sed -E "s#<StartView>-?[0-9]+</StartView>#<StartView>$1</StartView>#; s#<EndView>-?[0-9]+</EndView>#<EndView>$2</EndView>#" \
    "$project" >view.xml || return 1
  timeout 120 "$tool" render view.xml reference.png --size ${WIDTH}x${HEIGHT} || return 1
  timeout 60 "$matcher" reference.png 0 0 20 screen.png
}

# stop_demo STATUS: asks the demo to quit (SDL turns SIGTERM into a quit
# event); the run passes when STATUS is 0 and the demo ended cleanly.
stop_demo() {
  local status=$1 demo_status
  kill -TERM "$demo_pid" 2>/dev/null
  # A demo that does not end within 20 s is killed (and fails).
  sleep 20 >/dev/null 2>&1 &
  local watchdog=$! finished=
  wait -n -p finished "$demo_pid" "$watchdog"
  demo_status=$?
  if [ "$finished" = "$demo_pid" ]; then
    kill "$watchdog" 2>/dev/null
  else
    kill -KILL "$demo_pid" 2>/dev/null
    demo_status="killed: it did not quit"
  fi
  if [ "$demo_status" != 0 ]; then
    echo "the demo ended with status $demo_status"; cat demo.log
    exit 1
  fi
  [ "$status" -ne 0 ] && cat demo.log
  exit "$status"
}

# Under AddressSanitizer the demo's own leaks are not looked for: the GL
# driver SDL loads keeps allocations it frees never (the library's leaks
# are the unit tests' business).  Every other error still fails the run.
# The drag test saves over its project: it edits a copy.
if [ "$mode" = drag ]; then
  cp "$project" edited.xml || exit 1
  project=$work/edited.xml
fi

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 120 "$demo" "$project" --size ${WIDTH}x${HEIGHT} --position 0,0 --title nuv-xvfb-test \
  --state-file state.txt --messages-to-stderr >demo.log 2>&1 &
demo_pid=$!
pids+=($demo_pid)
if ! wait_for 30 test -s state.txt; then
  echo "the demo showed no frame"; cat demo.log; exit 1
fi

# Background imports finish before anything is compared or played: a clip whose
# import still runs draws its progress and plays silence.
imported() { [ "$(state import_percent)" = 100 ]; }
wait_for 60 imported || { echo "the imports did not finish"; cat state.txt; exit 1; }
# Percent reads 100 before an import has started and while a source is
# converted, so for a project that names sound files the window is also
# waited for until it shows what the tool draws once every import is done.
if grep -q '<FileName>[^<]' "$project"; then
  timeout 120 "$tool" render "$project" settled.png --size ${WIDTH}x${HEIGHT} || exit 1
  timeout 90 "$matcher" settled.png 0 0 60 settled-screen.png >/dev/null ||
    { echo "the window never showed the imported project"; cat state.txt; stop_demo 1; }
fi

case "$mode" in
  pixels)
    timeout 120 "$tool" render "$project" reference.png --size ${WIDTH}x${HEIGHT} || exit 1
    timeout 90 "$matcher" reference.png 0 0 60 screen.png
    stop_demo $?
    ;;
  resize)
    window=$(timeout 10 xdotool search --sync --name '^nuv-xvfb-test$' | head -1)
    [ -n "$window" ] || { echo "the demo's window was not found"; exit 1; }
    # The window holds the control and the status line below it.
    status=$(state status_height)
    timeout 120 "$tool" render "$project" reference.png --size 600x$((360 - status)) || exit 1
    timeout 10 xdotool windowsize --sync "$window" 600 360 || exit 1
    resized() { [ "$(state width)" = 600 ] && [ "$(state height)" = $((360 - status)) ]; }
    wait_for 20 resized || { echo "the demo did not take the new size"; cat state.txt demo.log; exit 1; }
    timeout 60 "$matcher" reference.png 0 0 20 screen.png
    stop_demo $?
    ;;
  zoom | zoom-key)
    start=$(state start_view) end=$(state end_view)
    header=$(state header_length) scale=$(state scale_height)
    if [ "$mode" = zoom ]; then
      # The zoom-in button is the first third of the corner cell above the
      # headers; the control sits inside a one-pixel frame.
      third=$(((header + 5) / 3))
      x=$((1 + third / 2)) y=$((1 + scale / 2))
      action="a click at ($x, $y)"
      timeout 10 xdotool mousemove --sync $x $y click 1 || exit 1
    else
      action="Ctrl and +"
      timeout 10 xdotool mousemove --sync 200 150 || exit 1
      timeout 10 xdotool key ctrl+plus || exit 1
    fi
    narrowed() {
      local s e
      s=$(state start_view) e=$(state end_view)
      [ -n "$s" ] && [ -n "$e" ] && [ $((e - s)) -lt $((end - start)) ]
    }
    if wait_for 20 narrowed; then
      echo "after $action the view $start..$end became $(state start_view)..$(state end_view)"
      stop_demo 0
    fi
    echo "the view stayed $start..$end after $action"; cat state.txt
    stop_demo 1
    ;;
  scroll-arrow)
    start=$(state start_view) end=$(state end_view)
    # The arrow is the last 16 pixels of the bar along the bottom, inside
    # the one-pixel frame.
    x=$((WIDTH - 1 - 8)) y=$((HEIGHT - 1 - 8))
    timeout 10 xdotool mousemove --sync $x $y click 1 || exit 1
    moved() {
      local s e
      s=$(state start_view) e=$(state end_view)
      [ -n "$s" ] && [ "$s" -gt "$start" ] && [ $((e - s)) = $((end - start)) ]
    }
    if wait_for 20 moved; then
      echo "a click at ($x, $y) moved the view $start..$end to $(state start_view)..$(state end_view)"
      stop_demo 0
    fi
    echo "the view $start..$end did not move after a click at ($x, $y)"; cat state.txt
    stop_demo 1
    ;;
  playback)
    timeout 10 xdotool mousemove --sync 200 150 key space || exit 1
    playing() { [ "$(state playing)" = 1 ]; }
    wait_for 20 playing || { echo "Space did not start playing"; cat state.txt; stop_demo 1; }
    # Half a second of 16-bit stereo at the demo project's rate reached the device.
    enough=$((44100 * 4 / 2))
    heard() { [ -f audio.raw ] && [ "$(stat -c %s audio.raw)" -ge $enough ]; }
    wait_for 20 heard || { echo "the device received no mix"; ls -l audio.raw; stop_demo 1; }
    # A second of the mix played, the move cursor along with it.
    followed() { local c; c=$(state move_cursor); [ -n "$c" ] && [ "$c" -ge 44100 ]; }
    wait_for 20 followed || { echo "the move cursor did not follow playback"; cat state.txt; stop_demo 1; }
    timeout 10 xdotool key space || exit 1
    stopped() { [ "$(state playing)" = 0 ]; }
    wait_for 20 stopped || { echo "Space did not stop playing"; cat state.txt; stop_demo 1; }
    stopped_at=$(state move_cursor)
    sleep 0.3
    [ "$(state move_cursor)" = "$stopped_at" ] || { echo "the cursor moved after playback stopped"; stop_demo 1; }
    peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 audio.raw -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
    echo "played $(stat -c %s audio.raw) bytes, peak $peak; the cursor stopped at $stopped_at"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || { echo "the mix played was silent"; stop_demo 1; }
    stop_demo 0
    ;;
  playback-no-device)
    timeout 10 xdotool mousemove --sync 200 150 key space || exit 1
    playing() { [ "$(state playing)" = 1 ]; }
    stopped() { [ "$(state playing)" = 0 ]; }
    wait_for 20 playing || { echo "Space did not start playing"; cat state.txt demo.log; stop_demo 1; }
    grep -q "no audio output" demo.log || { echo "the demo did not say it has no audio output"; stop_demo 1; }
    followed() { local c; c=$(state move_cursor); [ -n "$c" ] && [ "$c" -ge 22050 ]; }
    wait_for 20 followed || { echo "the move cursor did not follow playback"; cat state.txt; stop_demo 1; }
    timeout 10 xdotool key space || exit 1
    wait_for 20 stopped || { echo "Space did not stop playing"; cat state.txt; stop_demo 1; }
    stopped_at=$(state move_cursor)
    timeout 10 xdotool key space || exit 1
    wait_for 20 playing || { echo "Space did not start playing again"; cat state.txt; stop_demo 1; }
    resumed_at=$(state move_cursor)
    [ "$resumed_at" -ge "$stopped_at" ] || { echo "playing again began at $resumed_at, not at $stopped_at"; stop_demo 1; }
    echo "no device: stopped at $stopped_at, played on from $resumed_at"
    stop_demo 0
    ;;
  wheel)
    start=$(state start_view) end=$(state end_view)
    timeout 10 xdotool mousemove --sync 200 150 click 5 || exit 1
    tenth=$(((end - start) / 10))
    panned() { [ "$(state start_view)" = $((start + tenth)) ] && [ "$(state end_view)" = $((end + tenth)) ]; }
    if ! wait_for 20 panned; then
      echo "the view $start..$end did not move by $tenth"; cat state.txt
      stop_demo 1
    fi
    echo "the wheel moved the view $start..$end to $(state start_view)..$(state end_view)"
    matches_view "$(state start_view)" "$(state end_view)" || { echo "the window does not show the new view"; stop_demo 1; }
    stop_demo 0
    ;;
  ctrl-wheel)
    start=$(state start_view) end=$(state end_view) header=$(state header_length)
    # The time axis of a line in the window (no vertical bar): x0 = header + 2
    # (the frame, the body's inset) to right = width - 2; XToPos as in the drag test.
    x0=$((header + 2)) span=$((WIDTH - 2 - 2 - header - 1))
    pos_at() { echo $(($1 + ($3 - x0) * ($2 - $1) / span)); }
    px=300 py=150
    before=$(pos_at "$start" "$end" $px)
    timeout 10 xdotool mousemove --sync $px $py keydown ctrl click 4 keyup ctrl || exit 1
    zoomed() { local s e; s=$(state start_view) e=$(state end_view); [ -n "$s" ] && [ $((e - s)) -lt $((end - start)) ]; }
    wait_for 20 zoomed || { echo "Ctrl and the wheel did not zoom in"; cat state.txt; stop_demo 1; }
    s=$(state start_view) e=$(state end_view)
    after=$(pos_at "$s" "$e" $px)
    pixel=$(((e - s) / span + 1))
    echo "zoomed $start..$end to $s..$e; under the pointer $before before, $after after (a pixel is $pixel)"
    [ $((after - before)) -le $pixel ] && [ $((before - after)) -le $pixel ] ||
      { echo "the time under the pointer moved"; stop_demo 1; }
    matches_view "$s" "$e" || { echo "the window does not show the zoomed view"; stop_demo 1; }
    stop_demo 0
    ;;
  zoom-fit)
    timeout 10 xdotool mousemove --sync 200 150 key ctrl+0 || exit 1
    # The clip is 100000 ... 200000: a twentieth of it either side.
    fitted() { [ "$(state start_view)" = 95000 ] && [ "$(state end_view)" = 205000 ]; }
    wait_for 20 fitted || { echo "Ctrl+0 did not fit the view to the clip"; cat state.txt; stop_demo 1; }
    matches_view 95000 205000 || { echo "the window does not show the fitted view"; stop_demo 1; }
    echo "Ctrl+0 fitted the view to 95000..205000"
    stop_demo 0
    ;;
  select)
    timeout 120 "$tool" render "$project" reference.png --size ${WIDTH}x${HEIGHT} || exit 1
    timeout 60 "$matcher" reference.png 0 0 20 before.png || { echo "the first frame is not the project's"; stop_demo 1; }
    # The Sections line's clips lie below the window; the drum line's second
    # clip (10 s ... 15 s of a 24-second view) is on the first line.
    start=$(state start_view) end=$(state end_view) header=$(state header_length) scale=$(state scale_height)
    right=$((WIDTH - 2 - 16))  # the lines leave a vertical bar
    clip_x() { echo $((header + 2 + ($1 - start) * (right - 3 - header - 1) / (end - start))); }
    left=$(($(clip_x $((10 * 44100))) + 3)) right_x=$(($(clip_x $((15 * 44100))) - 3))
    top=$((1 + scale + 4)) bottom=$((1 + scale + 50))
    timeout 10 xdotool mousemove --sync $(((left + right_x) / 2)) $((top + 10)) click 1 || exit 1
    timeout 30 "$matcher" --differs before.png 0 0 20 screen.png $left $top $right_x $bottom ||
      { echo "the clicked clip does not look selected"; stop_demo 1; }
    stop_demo 0
    ;;
  home)
    timeout 10 xdotool mousemove --sync 200 150 key space || exit 1
    playing() { [ "$(state playing)" = 1 ]; }
    stopped() { [ "$(state playing)" = 0 ]; }
    wait_for 20 playing || { echo "Space did not start playing"; cat state.txt demo.log; stop_demo 1; }
    followed() { local c; c=$(state move_cursor); [ -n "$c" ] && [ "$c" -ge 44100 ]; }
    wait_for 20 followed || { echo "the move cursor did not follow playback"; cat state.txt; stop_demo 1; }
    timeout 10 xdotool key space || exit 1
    wait_for 20 stopped || { echo "Space did not stop playing"; stop_demo 1; }
    stopped_at=$(state move_cursor)
    at_stop() { [ "$(state start_select)" = "$stopped_at" ] && [ "$(state end_select)" = "$stopped_at" ]; }
    wait_for 20 at_stop || { echo "the cursor does not stay where playback stopped ($stopped_at)"; cat state.txt; stop_demo 1; }
    # The scale's edit cursor shows there: the frame differs from the
    # project's first one in the scale band.
    timeout 120 "$tool" render "$project" reference.png --size ${WIDTH}x${HEIGHT} || exit 1
    scale=$(state scale_height)
    timeout 30 "$matcher" --differs reference.png 0 0 20 before.png 0 0 $WIDTH $((scale + 2)) ||
      { echo "the stopped cursor is not on the screen"; stop_demo 1; }
    timeout 10 xdotool key Home || exit 1
    at_start() { [ "$(state start_select)" = 0 ] && [ "$(state end_select)" = 0 ]; }
    wait_for 20 at_start || { echo "Home did not move the cursor to the start"; cat state.txt; stop_demo 1; }
    timeout 30 "$matcher" --differs before.png 0 0 20 screen.png 0 0 $WIDTH $((scale + 2)) ||
      { echo "Home moved the cursor but the window did not show it"; stop_demo 1; }
    echo "stopped at $stopped_at with the cursor shown there; Home moved it to the start"
    stop_demo 0
    ;;
  drag)
    start=$(state start_view) end=$(state end_view)
    header=$(state header_length) scale=$(state scale_height) width=$(state width)
    # The drag's arithmetic.  The control sits in a one-pixel frame, so its
    # pixel x is the window's x - 1, and its lines span 0 ... right with
    # right = width - 2 (two lines leave no vertical bar).  A line's time
    # axis starts at x0 = header + 1 (the header length the control reports
    # includes the gap after the header; 1 is the body's inset) and
    #   PosToX(p) = x0 + round((p - StartView) * (right - 3 - x0) / L)
    #   XToPos(x) = StartView + round((x - x0) * L / (right - 2 - x0))
    # with L = EndView - StartView, halves rounded up.  A body drag moves the
    # clip's pixels by the pointer's delta and takes the position back:
    #   new start = XToPos(PosToX(old start) + dx).
    right=$((width - 2)) x0=$((header + 1)) len=$((end - start))
    # rdiv A B: A / B rounded, halves up (A, B > 0).
    rdiv() { echo $(( (2 * $1 + $2) / (2 * $2) )); }
    pos_to_x() { echo $((x0 + $(rdiv $((($1 - start) * (right - 3 - x0))) $len))); }
    x_to_pos() { echo $((start + $(rdiv $((($1 - x0) * len)) $((right - 2 - x0))))); }
    # A position's pixel in the window.
    pos_x() { echo $(($(pos_to_x "$1") + 1)); }
    # The clip's middle on the first line (the lines are 60 pixels high below the scale).
    press_x=$(( ($(pos_x 100000) + $(pos_x 200000)) / 2 )) press_y=$((1 + scale + 30))
    dx=80
    # clips: "LINE START END" for each clip of the saved project.
    clips() {
      perl -0ne 'my $l = 0; for my $e (/<Effect>(.*?)<\/Effect>/gs) {
          while ($e =~ /<Selection>.*?<Start>(-?\d+)<\/Start><End>(-?\d+)<\/End>/gs) { print "$l $1 $2\n" } $l++ }' edited.xml
    }
    # xdo ARGS...: xdotool within a deadline, or the run fails saying so.
    xdo() { timeout 10 xdotool "$@" || { echo "xdotool $* failed or timed out"; stop_demo 1; }; }
    saves=0
    save() {
      saves=$((saves + 1))
      xdo key ctrl+s
      saved() { [ "$(grep -c '^saved ' demo.log)" -ge $saves ]; }
      wait_for 20 saved || { echo "Ctrl+S did not save"; cat demo.log; stop_demo 1; }
    }
    # drag X Y DX DY: press, move in steps of a tenth, release.  The
    # pointer first leaves for a corner: a move to where it already is
    # would never report back to --sync.
    drag() {
      local i
      xdo mousemove --sync 5 5
      xdo mousemove --sync "$1" "$2" mousedown 1
      for i in 1 2 3 4 5 6 7 8 9 10; do
        xdo mousemove --sync $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10))
      done
      xdo mouseup 1
    }
    drag $press_x $press_y $dx 0
    save
    read -r line s e < <(clips)
    expected=$(x_to_pos $(($(pos_to_x 100000) + dx)))
    echo "dragged by $dx pixels from ($press_x, $press_y): the clip went to $s..$e (expected start $expected)"
    { [ "$(clips | wc -l)" = 1 ] && [ "$line" = 0 ] && [ "$s" = "$expected" ] && [ $((e - s)) = 100000 ]; } ||
      { echo "the drag did not move the clip by the pointer's delta"; clips; stop_demo 1; }
    moved_start=$s
    # With Ctrl held the same gesture copies: onto the second line, same place.
    copy_x=$(( ($(pos_x "$s") + $(pos_x "$e")) / 2 ))
    xdo keydown ctrl
    drag $copy_x $press_y 0 60
    xdo keyup ctrl
    save
    echo "after the Ctrl drag: $(clips | tr '\n' ';')"
    [ "$(clips | wc -l)" = 2 ] && clips | grep -q "^0 $moved_start " && clips | grep -q "^1 " ||
      { echo "the Ctrl drag did not copy the clip onto the second line"; stop_demo 1; }
    xdo key ctrl+z
    save
    [ "$(clips)" = "0 $moved_start $((moved_start + 100000))" ] ||
      { echo "Ctrl+Z did not take the copy back: $(clips | tr '\n' ';')"; stop_demo 1; }
    xdo key ctrl+z
    save
    [ "$(clips)" = "0 100000 200000" ] || { echo "a second Ctrl+Z did not undo the move: $(clips)"; stop_demo 1; }
    xdo key ctrl+y
    save
    [ "$(clips)" = "0 $moved_start $((moved_start + 100000))" ] || { echo "Ctrl+Y did not redo the move: $(clips)"; stop_demo 1; }
    echo "undo took the copy and the move back; redo moved the clip again"
    # A click selects the clip; Delete deletes it.  Ctrl+L adds a line.
    xdo mousemove --sync 5 5
    xdo mousemove --sync $(( ($(pos_x "$moved_start") + $(pos_x $((moved_start + 100000)))) / 2 )) $press_y click 1
    xdo key Delete
    xdo key ctrl+l
    save
    [ -z "$(clips)" ] || { echo "Delete did not delete the clicked clip: $(clips)"; stop_demo 1; }
    [ "$(grep -o '<Effect>' edited.xml | wc -l)" = 3 ] || { echo "Ctrl+L did not add a line"; stop_demo 1; }
    echo "Delete deleted the clicked clip; Ctrl+L added a third line"
    stop_demo 0
    ;;
  *)
    echo "unknown mode $mode"; exit 2
    ;;
esac
