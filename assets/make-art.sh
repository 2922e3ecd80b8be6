#!/usr/bin/env bash
# Draws every picture of Quorvel from ImageMagick drawing primitives and writes them next
# to this script. Nothing is downloaded: shapes, scenes and text are all made here.
# Needs: imagemagick, fonts-wqy-zenhei, python3 (Debian packages).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
FONT=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
TEAL='#1A9787' DEEP='#0B4A44' CREAM='#FBEFC5' LEAF='#6DBE45'

for tool in convert python3; do
  command -v "$tool" >/dev/null || { echo "make-art.sh: $tool is missing (apt-get install imagemagick python3)" >&2; exit 1; }
done
[ -f "$FONT" ] || { echo "make-art.sh: $FONT is missing (apt-get install fonts-wqy-zenhei)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ------------------------------------------------------------------ shared helpers

# The cup with its tea leaf, on a 16-unit grid so that the 16 and 32 px icons land on
# whole pixels. Arguments: cup colour, leaf colour.
cup() {
  echo "fill '$1' path 'M 2,6 L 10,6 L 10,10 Q 10,12 8,12 L 4,12 Q 2,12 2,10 Z'
        fill none stroke '$1' stroke-width 1 roundrectangle 9.5,7.5 12.5,10.5 1,1 stroke none
        fill '$1' roundrectangle 1,13 14,14 0.5,0.5
        fill '$2' path 'M 6,5 C 5.4,2.6 7.6,1.2 11,1 C 11,3.6 9,5 6,5 Z'"
}

# A rolling ridge line closed down to the bottom edge, as an MVG polygon: two sine waves
# on a base height. Arguments: width bottom base amp1 period1 phase1 amp2 period2 phase2.
ridge() {
  awk -v w="$1" -v h="$2" -v b="$3" -v a1="$4" -v p1="$5" -v f1="$6" -v a2="$7" -v p2="$8" -v f2="$9" 'BEGIN {
    pi = 3.14159265; s = "polygon 0," h
    for (x = 0; x <= w; x += 6) s = s sprintf(" %d,%.1f", x, b + a1*sin(2*pi*x/p1 + f1) + a2*sin(2*pi*x/p2 + f2))
    print s " " w "," h }'
}

# Faint stars at fixed pseudo-random places (the minimal standard generator, so every run
# draws the same sky). Arguments: count width height.
stars() {
  awk -v n="$1" -v w="$2" -v h="$3" 'BEGIN {
    r = 20240601
    for (i = 0; i < n; i++) {
      r = (r * 16807) % 2147483647; x = int(r / 2147483647 * w)
      r = (r * 16807) % 2147483647; y = int(r / 2147483647 * h)
      printf "circle %d,%d %d,%.1f ", x, y, x, y + 1.1 } }'
}

# A soft shadow and then the text itself, centred horizontally, onto a picture in place.
# Arguments: picture colour pointsize top text.
shadowed_text() {
  local size
  size=$(convert "$1" -format '%wx%h' info:)
  convert "$1" \
    \( -size "$size" xc:none -font "$FONT" -gravity north -pointsize "$3" -fill black -annotate "+0+$4" "$5" \
       -blur 0x5 -channel A -evaluate multiply 0.35 +channel \) -composite \
    -font "$FONT" -gravity north -pointsize "$3" -fill "$2" -annotate "+0+$(( $4 - 3 ))" "$5" "$1"
}

# How many pixels of a picture are pure white.
white_pixels() {
  convert "$1" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}

# ------------------------------------------------------------------ the pictures

# Application and tray icon: a white cup on a teal tile, at 16, 24, 32 and 48 px.
# Each size is drawn 16 times larger and box-reduced, which keeps the grid edges crisp.
make_icon() {
  local s
  for s in 16 24 32 48; do
    convert -size $(( s * 16 ))x$(( s * 16 )) xc:none \
      -draw "scale $s,$s fill '$TEAL' roundrectangle 0,0 16,16 3.2,3.2 $(cup white '#B4E67F')" \
      -scale "${s}x$s" "$work/icon$s.png"
  done
  convert "$work"/icon{16,24,32,48}.png "$here/quorvel.ico"
}

# Welcome picture, twice the size of its 567 x 357 window: a teal evening with a low sun,
# soft light circles and rolling hills, and the greeting in the middle.
make_welcome() {
  local w=1134 h=714 out="$work/welcome.png"
  convert -size ${w}x$h gradient:'#2BB3A3-#0F6E68' \
    \( -size ${w}x$h xc:none -fill '#FFFFFF22' -draw "circle 140,150 140,250 circle 1030,420 1030,490
         circle 250,470 250,510 circle 760,90 760,130" -blur 0x6 \) -composite \
    \( -size ${w}x$h xc:none -fill '#FFF3C455' -draw "circle 975,120 975,190" -blur 0x12 \
       -fill '#FFF3C4' -draw "circle 975,120 975,162" -blur 0x1.5 \) -composite \
    -fill '#5CC7A8' -draw "$(ridge $w $h 560 30 900 0.5 14 330 1.3)" \
    -fill '#2E9E86' -draw "$(ridge $w $h 615 24 700 2.2 10 260 0.4)" \
    -fill '#17786A' -draw "$(ridge $w $h 665 16 820 4.0 8 210 2.1)" \
    "$out"
  shadowed_text "$out" white 150 130 "Quorvel"
  shadowed_text "$out" white 50 335 "欢迎使用Quorvel休息软件"
  shadowed_text "$out" '#E2FAF3' 34 415 "劳逸结合，健康工作每一天"
  convert "$out" -quality 90 "$here/welcome.jpg"
}

# The scene behind the break: a moonlit lake under dark hills, soft and quiet.
make_screenshadow() {
  local w=1024 h=768 horizon=470
  convert -size ${w}x$horizon gradient:'#0B1C2C-#2C5A66' \
    -fill '#C9D8D060' -draw "$(stars 40 $w 260)" \
    -fill '#274E5A' -draw "$(ridge $w $horizon 330 40 760 0.8 18 230 2.0)" \
    -fill '#1B3E49' -draw "$(ridge $w $horizon 390 30 540 3.0 12 190 0.7)" \
    -fill '#122F38' -draw "$(ridge $w $horizon 440 18 620 1.7 8 150 2.6)" \
    "$work/land.png"
  # the lake mirrors the land, darker and blurred, with a few glints under the moon
  convert "$work/land.png" -flip -blur 0x5 -fill '#0A1A22' -colorize 35% \
    \( -size ${w}x$horizon xc:none -fill '#C8D8CC50' -draw "roundrectangle 660,35 860,38 2,2
         roundrectangle 700,62 820,65 2,2 roundrectangle 722,98 798,100 1,1 roundrectangle 738,140 782,142 1,1" \
       -blur 0x1 \) -composite \
    -crop ${w}x$(( h - horizon ))+0+0 +repage "$work/lake.png"
  convert "$work/land.png" \
    \( -size ${w}x$horizon xc:none -fill '#E8F1E055' -draw "circle 760,150 760,215" -blur 0x22 \
       -fill '#DCE8DA' -draw "circle 760,150 760,186" -blur 0x1.5 \) -composite \
    "$work/lake.png" -append -blur 0x1.2 -quality 90 "$here/screenshadow.jpg"
}

# The desktop decoration, whose pure white parts are see-through: the emblem and a label.
# Every edge is hard against the white (a pixel is either pure white or a solid colour,
# anti-aliasing blends into the dark outline instead), and keyjpeg.py keeps the white
# exact through the compression.
make_desktopdeco() {
  local w=400 h=300 layer="$work/deco.png"
  convert -size ${w}x$h xc:none \
    -fill "$TEAL" -stroke "$DEEP" -strokewidth 4 -draw "circle 200,110 200,188" -stroke none \
    -draw "translate 148,61 scale 6.5,6.5 $(cup "$CREAM" "$LEAF")" \
    -fill "$TEAL" -stroke "$DEEP" -strokewidth 3 -draw "roundrectangle 28,216 372,266 25,25" -stroke none \
    -font "$FONT" -pointsize 28 -fill "$CREAM" -gravity north -annotate +0+224 "Quorvel休息软件运行中" \
    "$layer"
  convert -size ${w}x$h xc:white \( "$layer" -background "$DEEP" -alpha remove \) \
    \( "$layer" -alpha extract -threshold 40% \) -composite "$work/deco-flat.png"
  convert "$work/deco-flat.png" -depth 8 rgb:- | python3 "$here/keyjpeg.py" $w $h "$here/desktopdeco.jpg"
  if [ "$(white_pixels "$work/deco-flat.png")" != "$(white_pixels "$here/desktopdeco.jpg")" ]; then
    echo "make-art.sh: desktopdeco.jpg does not keep its white exact" >&2
    exit 1
  fi
}

# The little alarm clock of the reminder: a smiling yellow face on green.
make_alarm() {
  local rim='#7A4E0A' bell="path 'M -62,22 C -62,-50 62,-50 62,22 Z' circle 0,-38 0,-22"
  convert -size 400x400 xc:'#008000' \
    -stroke "$rim" -strokewidth 16 -draw "stroke-linecap round line 118,330 82,372 line 282,330 318,372" \
    -strokewidth 12 -fill '#F5B921' -draw "push graphic-context translate 100,92 rotate -38 $bell pop graphic-context
                                           push graphic-context translate 300,92 rotate 38 $bell pop graphic-context" \
    -draw "line 200,70 200,40" -stroke none -fill "$rim" -draw "circle 200,36 200,52" \
    -fill '#FFD93B' -stroke "$rim" -strokewidth 14 -draw "circle 200,225 200,372" \
    -stroke none -fill "$rim" -draw "circle 200,102 200,112 circle 323,225 333,225 circle 200,348 200,358 circle 77,225 87,225" \
    -fill '#FF9E80' -draw "circle 124,262 124,284 circle 276,262 276,284" \
    -fill '#4A2E00' -draw "ellipse 154,198 17,26 0,360 ellipse 246,198 17,26 0,360" \
    -fill none -stroke '#4A2E00' -strokewidth 16 -draw "stroke-linecap round path 'M 146,262 Q 200,318 254,262 Z'" \
    -scale 50x50 -quality 100 "$here/alarm.jpg"
}

# A 33 x 32 button picture for the break screen, drawn 8 times larger on black and reduced.
# Arguments: file name, MVG.
button() {
  convert -size 264x256 xc:black -fill none -draw "stroke-linecap round stroke-linejoin round $2" \
    -scale 33x32 -alpha off -type TrueColor "BMP3:$here/$1"
}

make_buttons() {
  button shutdownicon.bmp "fill '#2A2A2A' stroke '#444444' stroke-width 8 circle 132,128 132,10
    fill none stroke '#F0524A' stroke-width 24 path 'M 83,70 A 76,76 0 1,0 181,70' line 132,44 132,124"
  button exiticon.bmp "stroke '#D8D8D8' stroke-width 22 path 'M 150,62 L 56,62 L 56,194 L 150,194'
    stroke '#3CC7AE' line 104,128 216,128 path 'M 178,88 L 220,128 L 178,168'"
}

make_icon
make_welcome
make_screenshadow
make_desktopdeco
make_alarm
make_buttons
echo "make-art.sh: pictures written to $here"
