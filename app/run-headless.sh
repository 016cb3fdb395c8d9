#!/usr/bin/env bash
# Runs the demonstration program on a private Xvfb display, waits until both
# panes show their files, saves a screenshot and ends the program.
#
# Usage: app/run-headless.sh PROGRAM WORKDIR SCREENSHOT
#   PROGRAM runs in WORKDIR, where it writes test.xml and test2.xml; its
#   standard output and error are kept in WORKDIR/corvane-demo.stdout and
#   .stderr. The screenshot shows the window once both panes are ready, or
#   the whole screen (with the error dialog) when the program reported a failure.
#
# Exit status: 0 both panes showed their files; 1 the program reported a failure
# and kept running; 2 it ended by itself; 3 nothing happened within 60 s;
# 77 Xvfb is not installed.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: app/run-headless.sh PROGRAM WORKDIR SCREENSHOT" >&2
  exit 64
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "run-headless: Xvfb is not installed (scripts/setup --demo installs it)" >&2
  exit 77
fi
for tool in import setsid; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run-headless: $tool is missing (scripts/setup --demo)" >&2; exit 1; }
done

program=$(realpath "$1")
mkdir -p "$2" "$(dirname "$3")"
workdir=$(realpath "$2")
screenshot=$(realpath -m "$3")
out="$workdir/corvane-demo.stdout"
err="$workdir/corvane-demo.stderr"
timeout_seconds=60
report_prefix="corvane-demo: "

private=$(mktemp -d)
xvfb_pid=""
program_pid=""

end_program() {
  [ -n "$program_pid" ] || return 0
  # The program closes its window on SIGTERM, which shuts its web processes down.
  kill -TERM "$program_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  # Its web processes share its process group and linger for a moment.
  for _ in $(seq 100); do kill -0 -- "-$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -TERM -- "-$program_pid" 2>/dev/null || true
  program_pid=""
}

cleanup() {
  end_program
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$private"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
mkfifo "$private/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$private/displayfd" >"$private/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 20 display <"$private/displayfd" || [ -z "$display" ]; then
  echo "run-headless: Xvfb did not start:" >&2
  cat "$private/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
export GDK_BACKEND=x11
unset WAYLAND_DISPLAY

started=$(date +%s.%N)
rm -f "$out" "$err"
( cd "$workdir" && exec setsid "$program" ) >"$out" 2>"$err" &
program_pid=$!

state=timeout
deadline=$((SECONDS + timeout_seconds))
while [ $SECONDS -lt $deadline ]; do
  if grep -qx ready "$out" 2>/dev/null; then state=ready; break; fi
  if grep -q "^$report_prefix" "$err" 2>/dev/null; then state=reported; break; fi
  if ! kill -0 "$program_pid" 2>/dev/null; then state=ended; break; fi
  sleep 0.1
done
elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.2f", to - from }')

case "$state" in
  ready)
    import -window Form1 "$screenshot" 2>/dev/null || import -window root "$screenshot" ;;
  reported)
    sleep 1 # let the error dialog map
    if command -v xwininfo >/dev/null 2>&1; then xwininfo -root -tree >"$workdir/windows.txt" 2>&1 || true; fi
    import -window root "$screenshot" ;;
  *)
    import -window root "$screenshot" 2>/dev/null || true ;;
esac
if [ "$state" = reported ] && ! kill -0 "$program_pid" 2>/dev/null; then state=ended; fi
end_program

echo "first file:  $workdir/test.xml"
echo "second file: $workdir/test2.xml"
echo "screenshot:  $screenshot"
case "$state" in
  ready)
    echo "both panes showed their files after ${elapsed} s"
    exit 0 ;;
  reported)
    echo "the program reported a failure after ${elapsed} s:" >&2
    grep "^$report_prefix" "$err" >&2 || true
    exit 1 ;;
  ended)
    echo "the program ended by itself after ${elapsed} s:" >&2
    cat "$err" >&2
    exit 2 ;;
  *)
    echo "the panes were not ready within ${timeout_seconds} s; the program wrote:" >&2
    cat "$err" >&2
    exit 3 ;;
esac
