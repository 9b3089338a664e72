# Sourced by the X display tests: a virtual X server for this run, the
# processes to end at exit (last started, first ended) and a bounded poll.
#
#   xvfb_session_start WIDTHxHEIGHTxDEPTH   starts Xvfb and exports DISPLAY;
#                                           exits 77 (skipped) when it cannot
#   pids+=($!)                              ends that process at exit
#   wait_for SECONDS COMMAND...             polls every 50 ms until it succeeds
#
# Nothing here sleeps for a fixed time.

pids=()
# What the test started ends before the X server it draws on.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
}
trap cleanup EXIT

wait_for() {
  local deadline=$(($(date +%s) + $1)); shift
  until "$@"; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

xvfb_session_start() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
  rm -f display.txt
  # Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>display.txt 2>xvfb.log &
  pids+=($!)
  if ! wait_for 15 test -s display.txt; then
    echo "Xvfb did not start: skipped"; cat xvfb.log; exit 77
  fi
  export DISPLAY=":$(tr -d '[:space:]' <display.txt)"
  unset WAYLAND_DISPLAY
}
