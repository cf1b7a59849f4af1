# Runs a test program in a Wine prefix of its own that differs from the other tests' in one way,
# with its own wineserver inside the current display, so that the usual prefix stays as it is:
#   mono   the monospaced IPAGothic mapped for "MS UI Gothic" and "MS Shell Dlg" (wider Latin letters
#          than the usual proportional IPAPGothic); the program reads its name from KOWREL_FONT_MAPPING
#   150    a system scale of 150 % (144 dpi), on a screen of 1920 x 1080 as such a monitor has it
#          (an X server of its own)
# Usage: variant-test.sh mono|150 [--wm] PROGRAM.exe [arguments]   (--wm: under a window manager,
# as tools/wm-test.sh runs it)
set -uo pipefail
source "$(dirname "$0")/setup.sh"

variant=$1
shift
wm=
if [ "${1:-}" = --wm ]; then
    wm=1
    shift
fi
program=$1
shift
export KOWREL_WINEPREFIX=$KOWREL_BUILD/wineprefix-$variant
export WINEPREFIX=$KOWREL_WINEPREFIX
screen=
finish() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$screen" ] && kill "$screen" 2>/dev/null && wait "$screen" 2>/dev/null
}
trap finish EXIT
if [ "$variant" = 150 ]; then
    for n in $(seq 150 249); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then num=$n; break; fi
    done
    Xvfb ":$num" -screen 0 1920x1080x24 -nolisten tcp >"$KOWREL_BUILD/xvfb-150.log" 2>&1 &
    screen=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$num" ] && break
        sleep 0.1
    done
    export DISPLAY=":$num"
fi
kowrel_prefix
# After the usual mapping, which kowrel_prefix imports when it changed.
case $variant in
mono)
    kowrel_wine regedit "$KOWREL_ROOT/tools/wine-fonts-mono.reg" >/dev/null 2>&1
    export KOWREL_FONT_MAPPING=IPAGothic
    ;;
150)
    kowrel_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    ;;
*)
    echo "unknown variant $variant" >&2
    exit 2
    ;;
esac
wineserver -w
kowrel_wineserver_start
kowrel_unmanaged on
if [ -n "$wm" ]; then
    bash "$KOWREL_ROOT/tools/wm-test.sh" "$program" "$@"
else
    kowrel_wine "$program" "$@"
fi
