#!/bin/sh
# Renders the mission HUD's icons from their SVG sources into the sprites the scene uses.
set -e
here=$(dirname "$0")
out="$here/../../assets/Resources/Mission/Sprites"
rsvg-convert -w 128 -h 128 "$here/nitro.svg" -o "$out/NitroIcon.png"
rsvg-convert -w 128 -h 128 "$here/shield.svg" -o "$out/ShieldIcon.png"
rsvg-convert -w 128 -h 128 "$here/missile.svg" -o "$out/MissileIcon.png"
rsvg-convert -w 256 -h 256 "$here/crosshair.svg" -o "$out/Crosshair.png"
