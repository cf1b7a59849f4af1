#!/usr/bin/env bash
# Takes the guide's pictures of the results window and of the calibration menu, in Japanese and
# in English (docs/results*.png, docs/calibration-menu*.png): Kowrel on a Wine virtual desktop in a
# virtual display, three triangles recorded through kowrel-remote, notes written into the results
# file, then the window and the menu opened.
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
    rm -f "$dir/kowrel-results.csv"
    cat >"$dir/kowrel.txt" <<INI
[Kowrel]
Language=$1
UnitName=$2
Scale=50
ModelRadio=1
Unit=200
[Frame Section]
IchiX=24
IchiY=24
[VertexA]
PointX=250
PointY=620
[VertexB]
PointX=640
PointY=650
[VertexC]
PointX=420
PointY=360
[Calibrations]
Name1=$3
Mode1=1
Pixels1=200
Value1=50
Unit1=$2
Name2=$4
Mode2=1
Pixels2=100
Value2=1000
Unit2=$2
INI
    # UTF-16 with its byte-order mark: the profile functions read the Japanese names from it.
    { printf "\xff\xfe"; iconv -f UTF-8 -t UTF-16LE "$dir/kowrel.txt"; } >"$dir/kowrel.ini"
}
# The notes of the three rows, written into the third field of each.
notes() {
    sed -i -e "2s/^\([0-9]*\),\([^,]*\),,/\1,\2,$1,/" -e "3s/^\([0-9]*\),\([^,]*\),,/\1,\2,$2,/" \
        -e "4s/^\([0-9]*\),\([^,]*\),,/\1,\2,$3,/" "$dir/kowrel-results.csv"
}
record_three() {
    remote command 32790
    sleep 1
    remote drag 428 381 450 372
    remote command 32790
    sleep 1
    remote drag 648 670 700 640
    remote command 32790
    sleep 2
    remote exit
    sleep 2
}
for language in ja en; do
    if [ $language = ja ]; then
        settings ja mm "図面 1:4" "顕微鏡 ×10"
    else
        settings en mm "drawing 1:4" "microscope x10"
    fi
    run
    record_three
    if [ $language = ja ]; then notes "細胞 1" "細胞 2、核" "対照"; else notes "cell 1" "\"cell 2, nucleus\"" "control"; fi
    if [ $language = ja ]; then suffix=""; else suffix="-en"; fi
    echo "language $language, pictures results$suffix"
    run
    remote command 32791
    # The mouse off the markers (no tip), the window beside the triangle and the panel.
    remote move 1270 1010
    shot results$suffix 2 920x1024+0+0
    # The panel menu: the File menu bar item, then the Calibration item by its access key (I in
    # both languages), which opens its submenu wherever the item lies in the menu.
    remote press ${MENU_X:-46} ${MENU_Y:-58}
    remote release
    sleep 1
    remote key 73
    shot calibration-menu$suffix 2 640x330+0+0
    remote press 900 900
    remote release
    remote exit
    sleep 2
done
'
echo "Screenshots in $KOWREL_ROOT/docs"
