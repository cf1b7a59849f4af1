#!/usr/bin/env bash
# Takes the README's and the guide's screenshots (docs/*.png): Kowrel on a Wine virtual desktop in a virtual display,
# with a prepared settings file, driven from outside through kowrel-remote.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '
shot() { sleep "${2:-1}"; import -window root "$dir/full.png"; convert "$dir/full.png" -crop "$3" +repage "$KOWREL_ROOT/docs/$1.png"; }
# The settings dialog (and what it opened) where it opens, below the triangle: what differs from the
# desktop there, cut out.
dialog_shot() { sleep "${2:-1}"; import -window root "$dir/full.png"; convert "$dir/full.png" -crop 800x524+0+500 +repage -fuzz 2% -trim +repage "$KOWREL_ROOT/docs/$1.png"; }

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
dialog_shot settings-general 1
remote exit
sleep 2

settings 1 ja
run
remote command 32771
dialog_shot settings-each-point 1
remote click 1301
dialog_shot colour-picker 1
remote exit
sleep 2

# The same in English
settings 0 en
run
shot panel-en 3 700x540+0+0
remote command 32771
dialog_shot settings-general-en 1
remote exit
sleep 2

settings 1 en
run
remote command 32771
dialog_shot settings-each-point-en 1
kowrel_wine "$KOWREL_BUILD/kowrel-remote.exe" --desktop shots exit
sleep 2

# Snapping: a drawn triangle with corners at (540, 340), (830, 390) and (620, 620); the vertex
# markers start 1 to 5 pixels off them and are then dragged by one pixel and released. Under the
# virtual desktop a release sent from another process is now and then lost: the shots are taken
# again until the saved tips show that all three releases arrived.
zoom() { convert "$dir/full.png" -crop "$1" +repage -scale 400% "$dir/$2.png"; }
label() { convert "$dir/$1.png" -gravity North -background white -splice 0x26 -pointsize 18 -annotate +0+3 "$2" "$dir/$1.png"; }
for attempt in 1 2 3 4; do
    cat >"$dir/kowrel.ini" <<INI
[Kowrel]
Snap=1
[Frame Section]
IchiX=24
IchiY=24
[ModelA]
PointX=200
PointY=560
[ModelB]
PointX=300
PointY=560
[VertexA]
PointX=543
PointY=342
[VertexB]
PointX=833
PointY=391
[VertexC]
PointX=621
PointY=622
INI
    # The picture first: windows made after it lie above it.
    (cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 "$KOWREL_BUILD/kowrel-remote.exe" picture 500 300 40 >/dev/null 2>&1) &
    sleep 2
    run
    sleep 3
    import -window root "$dir/full.png"
    zoom 44x44+522+322 before-a
    zoom 44x44+812+372 before-b
    remote drag 552 362 553 363  842 411 843 411  630 642 630 643
    sleep 1
    import -window root "$dir/full.png"
    zoom 44x44+522+322 after-a
    zoom 44x44+812+372 after-b
    remote exit
    sleep 2
    tips=$(kowrel_ini_text "$dir/kowrel.ini" | grep -A2 "^\[Vertex" | tr -d "\r" | grep -o "[0-9]*$" | tr "\n" " ")
    # Each tip snapped: moved, and by no more than the snapping reach from where it started.
    set -- $tips
    snapped=1
    for start in "543 342 $1 $2" "833 391 $3 $4" "621 622 $5 $6"; do
        set -- $start
        [ $# -eq 4 ] && [ "$1 $2" != "$3 $4" ] && [ $(( ($1 - $3) * ($1 - $3) + ($2 - $4) * ($2 - $4) )) -le 49 ] || snapped=0
    done
    if [ $snapped -eq 1 ]; then
        convert "$dir/before-a.png" "$dir/before-b.png" -append "$dir/before.png"
        convert "$dir/after-a.png" "$dir/after-b.png" -append "$dir/after.png"
        label before released
        label after snapped
        convert "$dir/before.png" "$dir/after.png" -bordercolor white -border 6 +append "$KOWREL_ROOT/docs/snap-before-after.png"
        break
    fi
    echo "snapping shots again (tips: $tips)"
    sleep 2
done
'
echo "Screenshots in $KOWREL_ROOT/docs"
