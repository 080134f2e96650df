#!/bin/bash
# Draws docs/animation.gif, the README's small animated example: an orange
# ball circling on a transparent background, 8 frames, 0.1 s each, looping.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
frames=()
for i in 0 1 2 3 4 5 6 7; do
  read -r x y < <(awk -v i="$i" 'BEGIN { a = i * 3.14159265 / 4; printf "%d %d\n", 48 + 28 * cos(a), 48 + 28 * sin(a) }')
  frames+=(\( -size 96x96 xc:none -fill '#f08020' -stroke '#803000' -draw "circle $x,$y $((x + 12)),$y" \))
done
convert -dispose background -delay 10 -loop 0 "${frames[@]}" docs/animation.gif
