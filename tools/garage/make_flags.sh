#!/bin/sh
# The garage's flags of our own invention, one per drone model: each SVG under flags/ rendered to
# a 240 x 160 PNG with rsvg-convert.
set -eu
here=$(dirname "$0")
out="$here/../../assets/Resources/Menu/Sprites/Flags"
mkdir -p "$out"
for svg in "$here"/flags/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert -w 240 -h 160 -o "$out/$name.png" "$svg"
  echo "wrote $out/$name.png"
done
