#!/usr/bin/env bash
# Adds screenshots of Wine's own programs (winecfg, notepad, regedit) to the snapping benchmark's
# pictures in bench/snap-corpus/, with their true corners from the reference corner detector of
# tools/make-snap-corpus.py. Run once after that script; the pictures are committed.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_shots_display '
for prog in winecfg notepad regedit; do
    kowrel_wine explorer /desktop=shots,800x600 "$prog" >/dev/null 2>&1 &
    sleep 8
    import -window root "$dir/screen-$prog.png"
    kowrel_wine explorer /desktop=shots,800x600 cmd /c "taskkill /f /im $prog.exe" >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
    sleep 1
    kowrel_wineserver_start
done
/usr/bin/python3 "$KOWREL_ROOT/tools/make-snap-corpus.py" --screens "$dir"/screen-*.png'
