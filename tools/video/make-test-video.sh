#!/bin/sh
# Makes the short test film that the video player's tests play: 2 s of portrait 72x128 picture
# at 30 frames per second (red for the first second, blue for the second, with a white band along
# the top edge so tests can tell up from down) and a 440 Hz tone as its sound track, H.264 and AAC
# in MP4 like the intro film. Everything is synthesised by ffmpeg; nothing is downloaded.
#
# usage: tools/video/make-test-video.sh [OUTPUT]   (default: assets/video/test_pattern.mp4)
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$here/assets/video/test_pattern.mp4"}
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=red:s=72x128:r=30:d=1" \
  -f lavfi -i "color=c=blue:s=72x128:r=30:d=1" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=2" \
  -filter_complex "[0:v][1:v]concat=n=2:v=1:a=0,drawbox=x=0:y=0:w=72:h=16:color=white:t=fill[v]" \
  -map "[v]" -map 2:a \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -bf 0 \
  -c:a aac -b:a 64k \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  -movflags +faststart "$out"
echo "wrote $out"
