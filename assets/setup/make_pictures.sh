#!/usr/bin/env bash
# Draws the setup program's pictures with ImageMagick as 8-bit (256-colour) Windows bitmaps:
# the three intro pictures and the logo. The results are committed, so the build needs no
# ImageMagick.
#   pic_001.bmp  110 x 300  the narrow side picture (also shown in the options window)
#   pic_002.bmp  226 x 226  the picture that grows in the intro
#   pic_003.bmp  600 x 450  the intro's background, stretched to 800 x 600
#   logo.bmp     120 x  60
set -euo pipefail
cd "$(dirname "$0")"
font=Liberation-Sans-Bold
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

bmp8() {  # source.png target.bmp: 256 colours with a palette, no alpha, BMP version 3
    convert "$1" -background white -alpha remove -alpha off -dither FloydSteinberg \
        -colors 256 -type Palette -compress None "BMP3:$2"
}

# A steel-blue column with a stylised control panel: a screen with an alarm list and keys.
convert -size 110x300 gradient:'#2b4f74-#0e1c2b' \
    -fill '#d9e4ee' -draw 'roundrectangle 12,20 97,92 5,5' \
    -fill '#1d2a36' -draw 'rectangle 17,25 92,87' \
    -fill '#e8200b' -draw 'rectangle 21,30 88,36' \
    -fill '#7fd37f' -draw 'rectangle 21,42 80,45' -draw 'rectangle 21,51 72,54' \
    -draw 'rectangle 21,60 84,63' -draw 'rectangle 21,69 66,72' -draw 'rectangle 21,78 76,81' \
    -fill '#c7d2dc' \
    -draw 'roundrectangle 14,104 38,124 3,3' -draw 'roundrectangle 43,104 67,124 3,3' \
    -draw 'roundrectangle 72,104 96,124 3,3' -draw 'roundrectangle 14,130 38,150 3,3' \
    -draw 'roundrectangle 43,130 67,150 3,3' -draw 'roundrectangle 72,130 96,150 3,3' \
    -fill '#e8200b' -draw 'circle 55,185 55,168' \
    -fill '#ffffff' -font "$font" -pointsize 20 -gravity south -annotate +0+44 'Karvelo' \
    -pointsize 11 -fill '#9fb6cc' -annotate +0+26 'Alarmhistorie' \
    "$tmp/p1.png"
bmp8 "$tmp/p1.png" pic_001.bmp

# A gear wheel with a warning triangle in its hub.
convert -size 226x226 radial-gradient:'#f4f7fa-#9fb3c6' \
    -fill '#3b5670' -stroke '#243546' -strokewidth 2 \
    -draw 'translate 113,113 rectangle -14,-104 14,-70 rotate 45 rectangle -14,-104 14,-70
           rotate 45 rectangle -14,-104 14,-70 rotate 45 rectangle -14,-104 14,-70
           rotate 45 rectangle -14,-104 14,-70 rotate 45 rectangle -14,-104 14,-70
           rotate 45 rectangle -14,-104 14,-70 rotate 45 rectangle -14,-104 14,-70' \
    -draw 'circle 113,113 113,33' \
    -fill '#f4f7fa' -draw 'circle 113,113 113,63' \
    -fill '#e8200b' -stroke '#8a1306' -draw 'polygon 113,72 153,142 73,142' \
    -fill white -stroke none -draw 'rectangle 109,92 117,121' -draw 'circle 113,131 113,126' \
    "$tmp/p2.png"
bmp8 "$tmp/p2.png" pic_002.bmp

# A dark workshop background: a soft gradient with a grid and faint rows of an alarm list.
convert -size 600x450 gradient:'#1a2f46-#05090e' \
    -stroke '#203a55' -strokewidth 1 \
    -draw 'line 0,75 600,75' -draw 'line 0,150 600,150' -draw 'line 0,225 600,225' \
    -draw 'line 0,300 600,300' -draw 'line 0,375 600,375' \
    -draw 'line 100,0 100,450' -draw 'line 200,0 200,450' -draw 'line 300,0 300,450' \
    -draw 'line 400,0 400,450' -draw 'line 500,0 500,450' \
    -stroke none -fill '#2b4a6b' \
    -draw 'rectangle 330,40 570,46' -draw 'rectangle 330,56 540,62' -draw 'rectangle 330,72 560,78' \
    -draw 'rectangle 330,88 500,94' -draw 'rectangle 330,104 550,110' \
    -fill '#e8200b' -draw 'rectangle 318,40 324,46' -draw 'rectangle 318,88 324,94' \
    "$tmp/p3.png"
bmp8 "$tmp/p3.png" pic_003.bmp

# The logo: the letter K on red beside the product name.
convert -size 120x60 xc:white \
    -fill '#e8200b' -draw 'roundrectangle 4,6 52,54 6,6' \
    -fill white -font "$font" -pointsize 40 -annotate +13+46 'K' \
    -fill '#1a2f46' -pointsize 15 -annotate +57+28 'Karvelo' \
    -fill '#6b7f93' -pointsize 10 -annotate +58+44 'Alarmlog' \
    "$tmp/logo.png"
bmp8 "$tmp/logo.png" logo.bmp
