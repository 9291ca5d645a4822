#!/usr/bin/env bash
# Draws setup.ico with ImageMagick: the setup's backdrop in small (blue to black, top to bottom) with a
# white "S", at 32 by 32 and 16 by 16 pixels with 16 colours each. The icon is checked in; run this
# only to change it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 32 16; do
  convert -size "${size}x${size}" gradient:blue-black -font DejaVu-Sans-Bold -pointsize $((size * 3 / 4)) \
    -fill white -gravity center -annotate +0+0 S -colors 16 -type Palette "BMP3:$tmp/icon$size.bmp"
done
convert "$tmp/icon32.bmp" "$tmp/icon16.bmp" "$here/setup.ico"
