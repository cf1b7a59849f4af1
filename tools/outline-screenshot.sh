#!/usr/bin/env bash
# Takes the guide's picture of the triangle and its circles (docs/outline.png): Kowrel on a Wine
# virtual desktop in a virtual display, with both circles switched on, the vertex markers on the
# corners of a drawing that kowrel-remote shows.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '

# The drawing lies at (240, 20); its corners are at (350, 180), (800, 200) and (540, 550).
cat >"$dir/kowrel.ini" <<INI
[Kowrel]
Language=ja
ShowCheck7=1
ShowCheck8=1
Outline=1
Circles=1
Loupe=0
[Frame Section]
IchiX=20
IchiY=40
[VertexA]
PointX=350
PointY=180
Muki=5
[VertexB]
PointX=800
PointY=200
Muki=0
[VertexC]
PointX=540
PointY=550
Muki=2
[I]
Show=1
[O]
Show=1
INI

# The drawing first: windows made after it lie above it.
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 "$KOWREL_BUILD/kowrel-remote.exe" drawing 240 20 40 >/dev/null 2>&1) &
sleep 3
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
remote wait 30
sleep 3
import -window root "$dir/full.png"
convert "$dir/full.png" -crop "${OUTLINE_CROP:-960x700+0+0}" +repage "$KOWREL_ROOT/docs/outline.png"
remote exit
sleep 2
'
echo "Screenshot in $KOWREL_ROOT/docs/outline.png; the whole screen in $KOWREL_BUILD/shots/full.png"
