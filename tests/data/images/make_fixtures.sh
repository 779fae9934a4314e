#!/usr/bin/env bash
# Remakes the image fixtures of tests/io with ImageMagick (package imagemagick), so that the tests
# read files written by another program than ours. Not run by the build: the files are committed.
#
# The source is an 8 x 6 RGBA pattern, top row first, that tests/io/image_files_test.cpp computes
# again: R = 30 c + 5, G = 40 r + 10, B = 255 - 20 c - 10 r, A = 255 - 16 c - 8 r (column c,
# row r from the top).
set -euo pipefail
cd "$(dirname "$0")"
convert=${CONVERT:-/usr/bin/convert}

pam=$(mktemp --suffix=.pam)
trap 'rm -f "$pam"' EXIT
{
  printf 'P7\nWIDTH 8\nHEIGHT 6\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
  for r in 0 1 2 3 4 5; do
    for c in 0 1 2 3 4 5 6 7; do
      printf "\\$(printf %03o $((30 * c + 5)))\\$(printf %03o $((40 * r + 10)))"
      printf "\\$(printf %03o $((255 - 20 * c - 10 * r)))\\$(printf %03o $((255 - 16 * c - 8 * r)))"
    done
  done
} > "$pam"

"$convert" "$pam" -depth 8 PNG32:pattern.png
# Without an orientation this ImageMagick stores the top row first yet marks the file as starting
# at the bottom; say top-left so that the file reads the same to every reader.
"$convert" "$pam" -depth 8 -orient TopLeft pattern.tga
"$convert" "$pam" -depth 8 -compress LZW pattern.tif
"$convert" "$pam" -depth 8 -define jp2:rate=1 pattern.jp2
"$convert" "$pam" -alpha off BMP3:pattern.bmp
"$convert" "$pam" -alpha off -quality 95 -sampling-factor 1x1 pattern.jpg
# Grey levels 0, 51, ... 255 across, as an 8-bit grey PNG.
"$convert" -size 6x1 xc:black -fx 'i/5' -colorspace Gray -define png:color-type=0 \
  -define png:bit-depth=8 grey.png
# Seventeen colours in an 8-bit palette GIF: R = 15 i, G = 255 - 15 i, B = 37 i mod 256.
ppm=$(mktemp --suffix=.ppm)
trap 'rm -f "$pam" "$ppm"' EXIT
{
  printf 'P6\n17 1\n255\n'
  for i in $(seq 0 16); do
    printf "\\$(printf %03o $((15 * i)))\\$(printf %03o $((255 - 15 * i)))"
    printf "\\$(printf %03o $((37 * i % 256)))"
  done
} > "$ppm"
"$convert" "$ppm" -dither None palette.gif
