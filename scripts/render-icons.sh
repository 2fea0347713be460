#!/bin/sh
# Renders packaging/icons/velmora.svg into the PNG sizes of the hicolor
# theme (packaging/icons/<n>x<n>/velmora.png). Run it after changing the
# drawing and commit the pictures: the build itself needs no renderer.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
icons="$(cd "$(dirname "$0")/.." && pwd)/packaging/icons"
for n in 16 24 32 48 64 128 256; do
  mkdir -p "$icons/${n}x${n}"
  rsvg-convert -w "$n" -h "$n" "$icons/velmora.svg" -o "$icons/${n}x${n}/velmora.png"
done
echo "Rendered $icons/*/velmora.png"
