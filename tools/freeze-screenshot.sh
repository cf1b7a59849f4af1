#!/usr/bin/env bash
# Takes the guide's pictures of a frozen screen (docs/freeze-en.png, docs/freeze-ja.png): Kowrel on
# a Wine virtual desktop in a virtual display over a drawing that kowrel-remote shows, the vertex
# markers on its corners, frozen with F3's command; the picture shows the frame along the
# monitor's top and left edges and the panel's caption.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '
for language in en ja; do
cat >"$dir/kowrel.ini" <<INI
[Kowrel]
Language=$language
Outline=1
Loupe=0
[Frame Section]
IchiX=24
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
INI
# The drawing lies at (240, 20); its corners are at (350, 180), (800, 200) and (540, 550).
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 "$KOWREL_BUILD/kowrel-remote.exe" drawing 240 20 40 >/dev/null 2>&1) &
sleep 3
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
remote wait 30
sleep 3
remote command 32820
sleep 2
import -window root "$dir/full.png"
convert "$dir/full.png" -crop "${FREEZE_CROP:-900x640+0+0}" +repage "$KOWREL_ROOT/docs/freeze-$language.png"
remote exit
sleep 2
remote close KowrelDrawing || true
sleep 1
done
'
echo "Screenshots in $KOWREL_ROOT/docs/freeze-en.png and freeze-ja.png; the last whole screen in $KOWREL_BUILD/shots/full.png"
