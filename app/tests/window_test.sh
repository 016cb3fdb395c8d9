#!/usr/bin/env bash
# The demonstration window on a private Xvfb display (app/run-headless.sh).
# Usage: window_test.sh CASE PROGRAM WORKROOT
#   shows-both-files     both panes show their file's tree (WebKit paints tag
#                        names in #881280) and "ready" is written once
#   reports-failed-save  a first file that cannot be written is reported on
#                        standard error and in an error dialog, no pane shows
#                        anything, and the program keeps running
# Exit status 77 (skipped) when Xvfb is not installed.
set -euo pipefail

case_name=$1
program=$2
workdir=$3/$1
headless="$(dirname "$0")/../run-headless.sh"
tag_colour='#881280'

fail() { echo "FAILED: $*" >&2; exit 1; }

# Pixels of the tag colour inside GEOMETRY (WxH+X+Y) of IMAGE.
tag_pixels() {
  convert "$1" -crop "$2" +repage -alpha off -fuzz 10% \
    -fill black +opaque "$tag_colour" -fill white -opaque "$tag_colour" -format '%[fx:round(mean*w*h)]' info:
}

rm -rf "$workdir"
mkdir -p "$workdir"
shot="$workdir/window.png"

case "$case_name" in
  shows-both-files)
    status=0
    "$headless" "$program" "$workdir" "$shot" || status=$?
    [ "$status" -ne 77 ] || exit 77
    [ "$status" -eq 0 ] || fail "run-headless ended with status $status"
    [ "$(cat "$workdir/corvane-demo.stdout")" = ready ] || fail "standard output is not the one line 'ready'"
    ! grep -q '^corvane-demo: ' "$workdir/corvane-demo.stderr" || fail "the program reported: $(cat "$workdir/corvane-demo.stderr")"
    [ -s "$workdir/test.xml" ] && [ -s "$workdir/test2.xml" ] || fail "test.xml and test2.xml were not both written"
    [ "$(identify -format '%w %h' "$shot")" = "870 640" ] || fail "the window is not 870 x 640"
    upper=$(tag_pixels "$shot" 862x241+0+24)
    lower=$(tag_pixels "$shot" 862x302+0+304)
    echo "tag-coloured pixels: upper pane $upper, lower pane $lower"
    [ "$upper" -gt 0 ] || fail "the upper pane shows no XML tree"
    [ "$lower" -gt 0 ] || fail "the lower pane shows no XML tree"
    ;;
  reports-failed-save)
    mkdir "$workdir/test.xml" # a directory where the first file should go
    status=0
    "$headless" "$program" "$workdir" "$shot" || status=$?
    [ "$status" -ne 77 ] || exit 77
    [ "$status" -eq 1 ] || fail "expected a reported failure with the program still running, got status $status"
    grep -Eq '^corvane-demo: E[A-Za-z]+: .*test\.xml' "$workdir/corvane-demo.stderr" \
      || fail "no report naming the exception class: $(cat "$workdir/corvane-demo.stderr")"
    [ ! -e "$workdir/test2.xml" ] || fail "the sequence went on after the failed save"
    # The dialog is a top-level window titled after the program (the 10 x 10
    # window of that name is GTK's own, never shown).
    dialogs=$(grep '"corvane-demo": ' "$workdir/windows.txt" | grep -vc ' 10x10+' || true)
    [ "$dialogs" -ge 1 ] || fail "no error dialog on the screen"
    [ "$(tag_pixels "$shot" 1024x768+0+0)" -eq 0 ] || fail "a pane shows a document although no step navigated"
    ;;
  *)
    echo "usage: window_test.sh shows-both-files|reports-failed-save PROGRAM WORKROOT" >&2
    exit 64 ;;
esac
echo "passed: $case_name"
