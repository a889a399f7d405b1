#!/usr/bin/env bash
# Draws the launcher's pictures (resources/pictures/*.png) with ImageMagick: one label printer per model button,
# its model on the printer's front, and the launcher's emblem. The PNGs are kept in the repository; run this only
# to change them.
set -euo pipefail
cd "$(dirname "$0")/../pictures"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

printer() { # name body-colour
  convert -size 96x72 xc:none \
    -fill white -stroke '#555555' -strokewidth 1 -draw "rectangle 30,4 66,22" \
    -stroke '#999999' -draw "line 35,10 61,10" -draw "line 35,15 55,15" \
    -fill "$2" -stroke '#333333' -strokewidth 2 -draw "roundrectangle 6,20 90,66 8,8" \
    -fill '#222222' -stroke none -draw "rectangle 26,24 70,28" \
    -fill '#7CFC00' -draw "circle 80,58 82,58" \
    -font "$FONT" -pointsize 20 -fill white -stroke none -gravity center -annotate +0+10 "$1" \
    -strip "$1.png"
}
printer RM3 '#1f6fb2'
printer R2 '#2e8b57'
printer RX7 '#b23a1f'
printer RS5 '#6a3fa0'

convert -size 64x64 xc:none \
  -fill '#1f6fb2' -stroke '#0d3d66' -strokewidth 2 -draw "roundrectangle 2,2 61,61 10,10" \
  -fill white -stroke none -draw "rectangle 12,40 52,52" \
  -fill '#1f6fb2' -draw "rectangle 16,44 48,46" -draw "rectangle 16,48 40,49" \
  -font "$FONT" -pointsize 28 -fill white -gravity center -annotate +0-8 "N" \
  -strip Logo.png
