#!/usr/bin/env bash
# Takes the guide's pictures of the loupe (docs/loupe.png): Kowrel on a Wine virtual desktop in a
# virtual display, over a text in Notepad, with vertex A held by the mouse through kowrel-remote;
# then (docs/loupe-keys.png) with the triangle and its circles shown, after Right and Up on A.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '

cat >"$dir/sample.txt" <<TEXT
Kowrel measures what the screen shows.
Hold a marker with the mouse: the loupe shows the pixels around its tip,
eight times as large, the tip pixel outlined, its position and its colour.
TEXT
settings() {
cat >"$dir/kowrel.ini" <<INI
[Kowrel]
LoupeZoom=8
Circles=$1
[Frame Section]
IchiX=${LOUPE_PANEL_X:-880}
IchiY=40
[VertexA]
PointX=${LOUPE_TIP_X:-203}
PointY=${LOUPE_TIP_Y:-78}
Muki=5
[VertexB]
PointX=600
PointY=420
[VertexC]
PointX=330
PointY=560
INI
}
settings 0

(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 notepad.exe sample.txt >/dev/null 2>&1) &
sleep 3
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
remote wait 30
sleep 3
# Press on the body of vertex A (above and left of its tip) and move by a few pixels.
x=${LOUPE_TIP_X:-203}; y=${LOUPE_TIP_Y:-78}
remote press $((x - 7)) $((y - 18))
sleep 0.5
remote move $((x - 6)) $((y - 17))
remote move $((x - 5)) $((y - 16))
sleep 1
import -window root "$dir/full.png"
convert "$dir/full.png" -crop "${LOUPE_CROP:-520x400+0+0}" +repage "$KOWREL_ROOT/docs/loupe.png"
remote release
remote exit
sleep 2

# After arrow keys, with the triangle and both circles through the tip.
settings 1
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
remote wait 30
sleep 3
remote press $((x - 7)) $((y - 18))
remote release
sleep 0.5
remote key 39
sleep 0.2
remote key 38
sleep 0.5
import -window root "$dir/keys.png"
convert "$dir/keys.png" -crop "${LOUPE_CROP:-520x400+0+0}" +repage "$KOWREL_ROOT/docs/loupe-keys.png"
remote exit
sleep 2
'
echo "Screenshots in $KOWREL_ROOT/docs/loupe.png and loupe-keys.png; the whole screen in $KOWREL_BUILD/shots/full.png"
