#!/bin/sh
# Renders the guided first mission's pictures from their SVG sources: the pointing hand that
# mimes each gesture, and the two looks of a menu tab that the tutorial locks.
#
# usage: tools/tutorial/make_tutorial_art.sh   (writes assets/sprites/tutorial/)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/sprites/tutorial"
mkdir -p "$out"
rsvg-convert -w 210 -h 280 "$here/finger.svg" -o "$out/finger.png"
rsvg-convert -w 504 -h 344 "$here/tab_locked.svg" -o "$out/tab_locked.png"
rsvg-convert -w 8 -h 8 "$here/tab_normal.svg" -o "$out/tab_normal.png"
echo "wrote $out"
