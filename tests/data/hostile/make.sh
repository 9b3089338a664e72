#!/bin/sh
# Remakes the crafted inputs of the trust tests (FFmpeg 5.1, POSIX sh).
# Each script or playlist names files beside it (notes.txt, sub/deep.txt,
# sub/seg.wav, up/secret.txt); the tests lay those out as sentinels.
set -e
cd "$(dirname "$0")"
printf "ffconcat version 1.0\nfile 'notes.txt'\nduration 0.5\nfile 'sub/deep.txt'\nduration 0.5\nfile 'up/secret.txt'\nduration 0.5\n" > list.ffconcat
printf '#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nsub/seg.wav\n#EXTINF:1,\nnotes.txt\n#EXT-X-ENDLIST\n' > playlist.m3u8
printf "ffconcat version 1.0\nfile 'subfile,,start,0,end,8192,,:notes.txt'\nfile 'file:sub/deep.txt'\n" > subfile.ffconcat
ffmpeg -v error -y -f lavfi -i color=c=red:s=8x8 -frames:v 1 pixel.png
# 20 KB of mono 16-bit PCM whose header declares 1 Hz (rate and byte rate patched).
ffmpeg -v error -y -f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):s=8000:d=1.25' -fflags +bitexact -flags:a +bitexact \
       -c:a pcm_s16le rate1hz.wav
printf '\001\000\000\000\002\000\000\000' | dd of=rate1hz.wav bs=1 seek=24 conv=notrunc status=none
