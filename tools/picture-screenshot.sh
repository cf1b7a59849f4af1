#!/usr/bin/env bash
# Takes the guide's saved picture of a measurement (docs/picture.png): Kowrel on a Wine virtual
# desktop in a virtual display, the vertex markers on the corners of a drawing that kowrel-remote
# shows, both circles on, and "Save picture..." driven through its dialog (PICTURE_LANGUAGE=ja: in
# Japanese, into docs/picture-ja.png). The whole screen at
# that moment goes to build/shots/picture-screen.png.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '

# The drawing lies at (240, 20); its corners are at (350, 180), (800, 200) and (540, 550).
cat >"$dir/kowrel.ini" <<INI
[Kowrel]
Language=${PICTURE_LANGUAGE:-en}
ShowCheck6=1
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
rm -f "$dir/picture.png"

(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 "$KOWREL_BUILD/kowrel-remote.exe" drawing 240 20 60 >/dev/null 2>&1) &
sleep 3
(cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
remote wait 30
sleep 3
import -window root "$dir/picture-screen.png"
remote save "$(kowrel_wine winepath -w "$dir/picture.png" 2>/dev/null | tr -d "\r")"
for _ in $(seq 100); do [ -s "$dir/picture.png" ] && break; sleep 0.1; done
cp "$dir/picture.png" "$KOWREL_ROOT/docs/picture${PICTURE_LANGUAGE:+-$PICTURE_LANGUAGE}.png"
remote exit
sleep 2
'
echo "Saved picture in $KOWREL_ROOT/docs/picture${PICTURE_LANGUAGE:+-$PICTURE_LANGUAGE}.png; the screen before it in $KOWREL_BUILD/shots/picture-screen.png"
