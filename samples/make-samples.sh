#!/usr/bin/env bash
# Makes the sample media from ffmpeg's generators. Run from anywhere; writes next to this script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
ff() { ffmpeg -v error -y -bitexact "$@"; }
ff -f lavfi -i "sine=frequency=440:duration=3:sample_rate=22050" -ac 1 -c:a libmp3lame -b:a 48k "Tone A 440 Hz.mp3"
ff -f lavfi -i "sine=frequency=660:duration=3:sample_rate=11025" -ac 1 -c:a pcm_s16le tone-b-660hz.wav
ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=4" -f lavfi -i "sine=frequency=880:duration=4:beep_factor=4" \
   -c:v libx264 -preset veryslow -crf 32 -pix_fmt yuv420p -c:a aac -b:a 48k -ac 1 -shortest testcard.mov
printf 'Tone A 440 Hz.mp3\r\ntestcard.mov\r\ntone-b-660hz.wav\r\n' > demo.m3u
