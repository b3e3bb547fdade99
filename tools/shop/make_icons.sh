#!/bin/sh
# The shop's item icons: each SVG under icons/ rendered to a 256 px PNG with rsvg-convert.
set -eu
here=$(dirname "$0")
out="$here/../../assets/Resources/Menu/Sprites/Shop"
mkdir -p "$out"
for svg in "$here"/icons/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert -w 256 -h 256 -o "$out/$name.png" "$svg"
  echo "wrote $out/$name.png"
done
