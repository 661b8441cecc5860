#!/usr/bin/env bash
# Draws the viewer's update pictures with ImageMagick. The results are committed, so the
# build needs no ImageMagick.
#   search_00.png ... search_12.png  200 x 40 RGBA  a magnifying glass that moves over a row
#                                                   of files (the search window's animation)
#   progress_0.png ... progress_5.png 40 x 40 RGBA  a screen receiving a file: 0 and 1 while
#                                                   waiting, 1 to 4 during the transfer, 5 done
#   pc_fileload.gif                  40 x 40        the transfer frames as an animated GIF over
#                                                   the button-face grey, for a window that
#                                                   cannot draw the PNG frames
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# PNG with 8 bits per channel and an alpha channel, without time stamps or other chunks, so
# that running the script again gives the same bytes.
png32() {
    convert "$1" -strip -define png:exclude-chunks=date,time -define png:color-type=6 \
        -define png:bit-depth=8 "PNG32:$2"
}

# The row of files the glass passes over, with a faint track beneath them.
row=(-fill 'rgba(90,100,112,0.45)' -draw 'rectangle 4,29 196,30')
for x in 20 58 96 134 172; do
    row+=(-fill '#ffffff' -stroke '#5a6470' -strokewidth 1
        -draw "polygon $((x - 7)),9 $((x + 3)),9 $((x + 7)),13 $((x + 7)),27 $((x - 7)),27"
        -stroke none -fill '#9fb3c6'
        -draw "rectangle $((x - 4)),15 $((x + 4)),16" -draw "rectangle $((x - 4)),19 $((x + 4)),20"
        -draw "rectangle $((x - 4)),23 $((x + 1)),24")
done
for i in $(seq 0 12); do
    cx=$((14 + i * 14))
    convert -size 200x40 xc:none "${row[@]}" \
        -fill 'rgba(120,180,235,0.35)' -stroke '#23384e' -strokewidth 3 \
        -draw "circle $cx,17 $((cx + 10)),17" \
        -stroke '#23384e' -strokewidth 5 -draw "line $((cx + 8)),25 $((cx + 15)),33" \
        -stroke none -fill 'rgba(255,255,255,0.7)' -draw "ellipse $((cx - 4)),13 3,2 0,360" \
        "$tmp/s.png"
    png32 "$tmp/s.png" "$(printf 'search_%02d.png' "$i")"
done

# The screen: a monitor with a soft shadow; the shadow's partial transparency is blended
# over the window colour.
screen=(-fill 'rgba(0,0,0,0.3)' -draw 'ellipse 20,37 15,2.5 0,360'
    -fill '#5a6470' -draw 'roundrectangle 5,14 35,33 2,2'
    -fill '#5a6470' -draw 'rectangle 17,33 23,35' -draw 'roundrectangle 11,35 29,37 1,1')
screen_on=(-fill '#1d4f8a' -draw 'rectangle 8,17 32,30')
# A transfer frame: the file comes down into the screen (top of the arrow at `y`) while the
# screen's bar fills (`filled` of 20 pixels).
transfer() {  # filled y output
    local filled=$1 y=$2
    convert -size 40x40 xc:none "${screen[@]}" "${screen_on[@]}" \
        -fill '#0b2b4d' -draw 'rectangle 10,26 30,28' \
        -fill '#7fd37f' -draw "rectangle 10,26 $((10 + filled)),28" \
        -fill '#1f9a3a' -stroke '#0f5a20' -strokewidth 1 \
        -draw "rectangle 17,$y 23,$((y + 6))" \
        -draw "polygon 12,$((y + 6)) 28,$((y + 6)) 20,$((y + 13))" "$3"
}
# 0: waiting, the screen dark with a cursor (it blinks against frame 1).
convert -size 40x40 xc:none "${screen[@]}" -fill '#12304f' -draw 'rectangle 8,17 32,30' \
    -fill '#9fb3c6' -draw 'rectangle 10,19 13,20' "$tmp/p0.png"
transfer 5 0 "$tmp/p1.png"
transfer 10 3 "$tmp/p2.png"
transfer 15 6 "$tmp/p3.png"
transfer 20 9 "$tmp/p4.png"
# 5: done, a tick on a green screen.
convert -size 40x40 xc:none "${screen[@]}" -fill '#1f9a3a' -draw 'rectangle 8,17 32,30' \
    -fill none -stroke white -strokewidth 3 -draw 'polyline 13,23 18,27 27,19' "$tmp/p5.png"
for i in 0 1 2 3 4 5; do
    png32 "$tmp/p$i.png" "progress_$i.png"
done

# The fallback: the transfer frames over the window grey, few colours, small.
convert -delay 25 -loop 0 -background '#d4d0c8' \
    "$tmp/p1.png" "$tmp/p2.png" "$tmp/p3.png" "$tmp/p4.png" -alpha remove -alpha off \
    +dither -colors 10 +map -layers OptimizeFrame -layers OptimizeTransparency pc_fileload.gif
