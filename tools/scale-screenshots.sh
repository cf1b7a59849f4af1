#!/usr/bin/env bash
# Takes the README's and the guide's screenshots of the first minute (docs/first-*.png): the panel with its markers,
# the General page beside it and the About box, at 100 % and at 150 % (a Wine prefix of its own whose system
# scale is 144 dpi), in English and Japanese, on a Wine virtual desktop driven by kowrel-remote.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '
shot() { sleep "${2:-1}"; import -window root "$dir/full.png"; convert "$dir/full.png" -crop "$3" +repage "$KOWREL_ROOT/docs/$1.png"; }
run() {
    (cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
    remote wait 30
}
settings() {
    cat >"$dir/kowrel.ini" <<INI
[Kowrel]
OptionPage=0
Language=$1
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
[G]
Show=1
INI
}
take() {
    local scale=$1 language=$2 crop=$3 dialog=$4
    settings "$language"
    run
    remote move 1270 1010
    shot "first-$scale-$language" 3 "$crop"
    remote command 32771
    shot "first-$scale-$language-settings" 2 "$dialog"
    remote command 32774
    sleep 1
    # The About box is modal: the exit command reaches the panel through its loop.
    remote command 105
    shot "first-$scale-$language-about" 2 "$dialog"
    remote exit
    sleep 2
}
take 100 en 700x540+0+0 720x1000+0+0
take 100 ja 700x540+0+0 720x1000+0+0
# The same at 150 %: the system scale of a prefix of its own.
wineserver -k >/dev/null 2>&1 || true
export WINEPREFIX="$KOWREL_BUILD/wineprefix-150"
kowrel_prefix
kowrel_wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
kowrel_wineserver_start
take 150 en 1050x810+0+0 1280x1000+0+0
take 150 ja 1050x810+0+0 1280x1000+0+0
'
echo "Screenshots in $KOWREL_ROOT/docs"
