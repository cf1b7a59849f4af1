# Kowrel in front on a Wine virtual desktop: Kowrel is started on its own desktop, then another
# program's window is opened over marker A and clicked; marker A's pixels must come back on the
# screen, and a drag on them must move A (read back from the settings file). Everything is driven
# from outside through kowrel-remote, as a user's other programs would be.
# Runs inside the test display with its wineserver (tools/test-in-display.sh).
# Usage: vdesk-front-test.sh KOWREL.exe KOWREL-REMOTE.exe KOWREL_COVER.exe
set -uo pipefail
source "$(dirname "$0")/setup.sh"

kowrel=$1
remote_exe=$2
cover_exe=$3
desktop=kowrel-front
dir="$KOWREL_BUILD/vdesk-front"
# Marker A's tip, and its colour (fill and label) as the settings file gives it: 0x50A000 is
# the COLORREF of red 0, green 160, blue 80.
tip_x=500
tip_y=400
colour='#00A050'
# The box around A's tip that holds its shape, whatever way it points.
box_x=$((tip_x - 80))
box_y=$((tip_y - 80))
box=160x160+$box_x+$box_y
# The other program's window covers A and B; it is clicked where no marker is.
cover_place="300 250 600 400"
cover_click="320 630"
# The drag: from a pixel of A by this much.
drag_dx=40
drag_dy=25

fail() {
    echo "FAILED: $*" >&2
    remote windows >&2 || true
    [ -f "$dir/shot.png" ] && cp "$dir/shot.png" "$dir/failure.png" && echo "screen: $dir/failure.png" >&2
    exit 1
}

wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
remote() { kowrel_wine "$dir/kowrel-remote.exe" --desktop "$desktop" "$@"; }

started=()
cleanup() {
    remote release >/dev/null 2>&1 || true
    remote close KowrelTestCover >/dev/null 2>&1 || true
    remote exit >/dev/null 2>&1 || true
    local pid
    for pid in "${started[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

rm -rf "$dir"
mkdir -p "$dir"
cp "$kowrel" "$dir/kowrel.exe"
cp "$remote_exe" "$dir/kowrel-remote.exe"
cp "$cover_exe" "$dir/kowrel_cover.exe"
cat >"$dir/kowrel.ini" <<INI
[Kowrel]
Loupe=0
Outline=0
[Frame Section]
IchiX=940
IchiY=40
[VertexA]
PointX=$tip_x
PointY=$tip_y
Muki=0
Haikei=5283840
MojiIro=5283840
[VertexB]
PointX=700
PointY=450
Muki=0
Haikei=5283840
MojiIro=5283840
INI

# The screen's pixels of the colour of A in the box around A's tip, one "x,y" a line.
shot() { import -window root "$dir/shot.png"; }
green_in_box() {
    convert "$dir/shot.png" -crop "$box" +repage txt:- | awk -v c="$colour" '$3 == c { sub(":", "", $1); print $1 }'
}

# 1. Kowrel on its desktop, with its panel shown.
(cd "$dir" && exec "$wine" explorer /desktop="$desktop",1280x1024 kowrel.exe >"$dir/kowrel.log" 2>&1) &
started+=($!)
remote wait 30 || fail "the panel did not show on the virtual desktop"

# A's shape on the screen before anything covers it.
seen=
for _ in $(seq 50); do
    shot
    green_in_box | sort >"$dir/a.txt"
    if [ "$(wc -l <"$dir/a.txt")" -ge 50 ]; then seen=1; break; fi
    sleep 0.1
done
[ -n "$seen" ] || fail "marker A's colour is not on the screen at its place before the other program starts"
echo "marker A: $(wc -l <"$dir/a.txt") pixels of its colour"

# 2. The other program, on the same desktop, over A; then clicked, so that it is activated last.
(cd "$dir" && exec "$wine" explorer /desktop="$desktop",1280x1024 kowrel_cover.exe $cover_place >"$dir/cover.log" 2>&1) &
started+=($!)
cover=
for _ in $(seq 100); do
    cover=$(remote windows | tr -d '\r' | awk '$2 == "KowrelTestCover" { print $1 }')
    [ -n "$cover" ] && break
    sleep 0.1
done
[ -n "$cover" ] || fail "the other program's window did not show"
remote press $cover_click
remote release
active=
for _ in $(seq 50); do
    foreground=$(remote windows | tr -d '\r' | sed -n 's/.*foreground //p')
    if [ "$foreground" = "$cover" ]; then active=1; break; fi
    sleep 0.1
done
[ -n "$active" ] || fail "the click did not make the other program the foreground window ($foreground, not $cover)"

# 3. A's pixels on the screen again, bounded: at least nine in ten of them in A's colour.
back=
for _ in $(seq 40); do
    shot
    green_in_box | sort >"$dir/now.txt"
    kept=$(comm -12 "$dir/a.txt" "$dir/now.txt" | wc -l)
    if [ $((kept * 10)) -ge $(($(wc -l <"$dir/a.txt") * 9)) ]; then back=1; break; fi
    sleep 0.1
done
[ -n "$back" ] || fail "marker A stays behind the other program: $kept of $(wc -l <"$dir/a.txt") pixels show its colour"
# The other program is still there on the screen beside A (white), so A is in front of it.
convert "$dir/shot.png" -crop 1x1+$((tip_x + 90))+$((tip_y + 100)) +repage txt:- | grep -q '#FFFFFF' ||
    fail "the other program's window is not on the screen beside marker A"

# 4. A drag from the pixel of A nearest the middle of its shape.
read -r from_x from_y < <(awk -F, '{ sx += $1; sy += $2; x[NR] = $1; y[NR] = $2 }
    END { mx = sx / NR; my = sy / NR; best = -1
          for (i = 1; i <= NR; ++i) { d = (x[i] - mx) ^ 2 + (y[i] - my) ^ 2; if (best < 0 || d < best) { best = d; k = i } }
          print x[k], y[k] }' "$dir/a.txt")
from_x=$((from_x + box_x))
from_y=$((from_y + box_y))
remote drag $from_x $from_y $((from_x + drag_dx)) $((from_y + drag_dy))
# Kowrel writes the places when it ends; the desktop ends with the last program on it.
remote close KowrelTestCover || fail "the other program's window was gone before the end"
remote exit || fail "the panel was gone before the exit command"
for _ in $(seq 150); do
    kill -0 "${started[0]}" 2>/dev/null || break
    sleep 0.1
done
kill -0 "${started[0]}" 2>/dev/null && fail "Kowrel's desktop did not end after the exit command"

# The new place, from the settings file once Kowrel has ended.
value() {
    kowrel_ini_text "$dir/kowrel.ini" | tr -d '\r' | awk -F= -v s="[$1]" -v k="$2" '/^\[/ { in_s = ($0 == s) } in_s && $1 == k { print $2 }'
}
x=$(value VertexA PointX)
y=$(value VertexA PointY)
[ "$x,$y" = "$((tip_x + drag_dx)),$((tip_y + drag_dy))" ] ||
    fail "marker A is at $x,$y in the settings file after the drag from $from_x,$from_y, not at $((tip_x + drag_dx)),$((tip_y + drag_dy))"
echo "marker A dragged to $x,$y"
