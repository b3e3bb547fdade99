#!/bin/sh
# Makes the intro film, assets/video/intro.mp4, from our own scenes and sounds: the engine renders
# the pictures offscreen (build/release/tools/intro_film/intro_film: the launch site, the launch,
# a flight through missiles, the strike and its CCTV replay; the title drawn by the game's own
# labels), the commander's radio briefing is
# spoken by espeak-ng through the voice lines' radio chain (tools/voices/make_voices.py), and
# ffmpeg lays them over the game's music (with the commander's cheer at the strike) and encodes
# 540 x 960 H.264 and AAC in MP4, small enough for the phone's package.
#
# usage: tools/intro_film/make_intro_film.sh [OUTPUT]   (default: assets/video/intro.mp4)
#   needs the release build (cmake --build --preset release --target intro_film), espeak-ng, sox
#   and ffmpeg; runs offscreen (SDL's offscreen video driver), about a minute.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/assets/video/intro.mp4"}
tool="$root/build/release/tools/intro_film/intro_film"
[ -x "$tool" ] || { echo "no $tool: cmake --build --preset release --target intro_film" >&2; exit 1; }
seconds=32
fps=30
size=540x960
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$root/tools/voices/make_voices.py" --out "$tmp" intro_briefing >/dev/null
# The pictures go straight from the renderer into ffmpeg through a pipe (raw frames are 2 MB each).
mkfifo "$tmp/frames"
ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba -s "$size" -r "$fps" -i "$tmp/frames" \
  -vf "vflip,format=yuv420p" -threads 2 -c:v libx264 -preset veryslow -crf 30 -g 60 -bf 2 -refs 3 \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$tmp/picture.mp4" &
encoder=$!
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$tool" --out "$tmp/frames" --cues "$tmp/cues.txt" --size "$size" --fps "$fps" --seconds "$seconds" \
  >"$tmp/tool.log" 2>&1 || { cat "$tmp/tool.log" >&2; exit 1; }
wait "$encoder"
strike=$(awk '/^strike/ {print $2}' "$tmp/cues.txt")
case "$strike" in -*|"") strike=$((seconds - 4)) ;; esac
cheer_ms=$(awk -v s="$strike" 'BEGIN { printf "%d", (s + 0.4) * 1000 }')

# The sound: the music faded in and out under the briefing (from 1.2 s) and the cheer, through a
# limiter that holds the mix 2.5 dB below full scale, so that it stays under -1 dBFS once encoded
# (the encoder adds a little to the peaks). Its 5 ms look-ahead delays the sound by as much.
ffmpeg -hide_banner -loglevel error -y \
  -i "$root/assets/audio/music/menu_loop.ogg" \
  -i "$tmp/intro_briefing.ogg" \
  -i "$root/assets/audio/voices/commander_success_1.ogg" \
  -filter_complex "\
[0:a]atrim=0:$seconds,volume=0.45,afade=t=in:d=1.5,afade=t=out:st=$((seconds - 2)):d=2[music];\
[1:a]adelay=1200|1200,volume=1.6[brief];\
[2:a]adelay=$cheer_ms|$cheer_ms,volume=1.6[cheer];\
[music][brief][cheer]amix=inputs=3:duration=first:normalize=0,aresample=44100,pan=mono|c0=c0,\
alimiter=limit=0.75:level=false:attack=5:release=80[a]" \
  -map "[a]" -c:a aac -b:a 48k -ac 1 "$tmp/sound.m4a"
peak=$(ffmpeg -hide_banner -i "$tmp/sound.m4a" -af astats=measure_perchannel=none:measure_overall=Peak_level \
  -f null - 2>&1 | awk '/Peak level dB/ {print $NF}')

ffmpeg -hide_banner -loglevel error -y -i "$tmp/picture.mp4" -i "$tmp/sound.m4a" \
  -map 0:v -map 1:a -c copy -shortest -map_metadata -1 -fflags +bitexact -movflags +faststart "$out"
echo "wrote $out ($(du -k "$out" | cut -f1) kB, strike at ${strike} s, sound peaks at ${peak} dBFS)"
