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
#       a turn of the wheel pans the view later by a tenth of its width
#
# Exits 77 (skipped) only when no X server can be started.  Every wait has a
# deadline; nothing sleeps for a fixed time.
set -u
mode=$1 demo=$2 tool=$3 matcher=$4 project=$5 work=$6
readonly SKIP=77 WIDTH=480 HEIGHT=300

mkdir -p "$work" && cd "$work" || exit 1
rm -f display.txt state.txt reference.png screen.png demo.log audio.raw

pids=()
# The demo ends before the X server it draws on.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: polls the command every 50 ms until it succeeds.
wait_for() {
  local deadline=$(($(date +%s) + $1)); shift
  until "$@"; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit $SKIP; }
# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>display.txt 2>xvfb.log &
pids+=($!)
if ! wait_for 15 test -s display.txt; then
  echo "Xvfb did not start: skipped"; cat xvfb.log; exit $SKIP
fi
export DISPLAY=":$(tr -d '[:space:]' <display.txt)"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
# Sound goes to a file, never to the machine's speakers.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
[ "$mode" = playback-no-device ] && export SDL_AUDIODRIVER=no-such-driver

state() { sed -n "s/^$1 //p" state.txt; }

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

case "$mode" in
  pixels)
    timeout 120 "$tool" render "$project" reference.png --size ${WIDTH}x${HEIGHT} || exit 1
    timeout 60 "$matcher" reference.png 0 0 20 screen.png
    stop_demo $?
    ;;
  resize)
    timeout 120 "$tool" render "$project" reference.png --size 600x360 || exit 1
    window=$(timeout 10 xdotool search --sync --name '^nuv-xvfb-test$' | head -1)
    [ -n "$window" ] || { echo "the demo's window was not found"; exit 1; }
    timeout 10 xdotool windowsize --sync "$window" 600 360 || exit 1
    resized() { [ "$(state width)" = 600 ] && [ "$(state height)" = 360 ]; }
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
    if wait_for 20 panned; then
      echo "the wheel moved the view $start..$end to $(state start_view)..$(state end_view)"
      stop_demo 0
    fi
    echo "the view $start..$end did not move by $tenth"; cat state.txt
    stop_demo 1
    ;;
  *)
    echo "unknown mode $mode"; exit 2
    ;;
esac
