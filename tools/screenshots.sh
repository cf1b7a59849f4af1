#!/usr/bin/env bash
# Takes the README's screenshots (docs/*.png): Kowrel on a Wine virtual desktop in a virtual display,
# with a prepared settings file, driven from outside through kowrel-remote.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

xvfb-run ${KOWREL_XVFB_NUM:+-n $KOWREL_XVFB_NUM} -a -s "-screen 0 $KOWREL_SCREEN" bash -c '
set -uo pipefail
source "$0/tools/setup.sh"
trap kowrel_wineserver_stop EXIT
kowrel_prefix
kowrel_wineserver_start

dir="$KOWREL_BUILD/shots"
mkdir -p "$dir"
cp "$KOWREL_BUILD/kowrel.exe" "$dir/kowrel.exe"
remote() { kowrel_wine "$KOWREL_BUILD/kowrel-remote.exe" --desktop shots "$@"; }
shot() { sleep "${2:-1}"; import -window root "$dir/full.png"; convert "$dir/full.png" -crop "$3" +repage "$KOWREL_ROOT/docs/$1.png"; }

run() {
    (cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
    remote wait 30
}

settings() {
    cat >"$dir/kowrel.ini" <<INI
[Kowrel]
OptionPage=$1
Language=$2
ShowCheck6=1
ShowCheck7=1
ShowCheck8=1
[Frame Section]
IchiX=24
IchiY=24
[ModelA]
PointX=330
PointY=470
[ModelB]
PointX=530
PointY=470
[VertexA]
PointX=250
PointY=380
[VertexB]
PointX=640
PointY=410
[VertexC]
PointX=420
PointY=120
[I]
Show=1
[O]
Show=1
[H]
Show=1
[G]
Show=1
INI
}

settings 0 ja
run
shot screenshot 3 700x540+0+0
remote command 32771
shot settings-general 1 470x640+0+0
remote exit
sleep 2

settings 1 ja
run
remote command 32771
shot settings-each-point 1 470x640+0+0
remote click 1301
shot colour-picker 1 800x700+0+0
remote exit
sleep 2

# The same in English
settings 0 en
run
shot panel-en 3 700x540+0+0
remote command 32771
shot settings-general-en 1 470x640+0+0
remote exit
sleep 2

settings 1 en
run
remote command 32771
shot settings-each-point-en 1 470x640+0+0
kowrel_wine "$KOWREL_BUILD/kowrel-remote.exe" --desktop shots exit
sleep 2
' "$KOWREL_ROOT"
echo "Screenshots in $KOWREL_ROOT/docs"
