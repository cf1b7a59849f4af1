# Runs one test program on a desktop with a window manager: openbox in the current display, and
# Wine's windows managed for that program alone (the other tests keep unmanaged windows).
# Usage: wm-test.sh PROGRAM.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

program=$1
shift
# The other program the tests open is managed too, as any program's window is on a desktop.
for managed in "$(basename "$program")" kowrel_cover.exe; do
    kowrel_wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$managed\\X11 Driver" \
        /v Managed /d Y /f >/dev/null 2>&1 || true
done

openbox --sm-disable >"$KOWREL_BUILD/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
for _ in $(seq 100); do
    # The root's check window may be left from an earlier window manager: it must exist.
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME >/dev/null 2>&1 && break
    sleep 0.05
done

kowrel_wine "$program" "$@"
