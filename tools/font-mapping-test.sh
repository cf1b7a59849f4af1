# Runs a test program with the monospaced IPAGothic mapped for "MS UI Gothic" and "MS Shell Dlg"
# (wider Latin letters than the proportional IPAPGothic of the other tests), in a Wine prefix and
# wineserver of its own inside the current display, so that the other tests' prefix stays as it is.
# The program reads the mapping's name from KOWREL_FONT_MAPPING.
# Usage: font-mapping-test.sh [--wm] PROGRAM.exe [arguments]   (--wm: under a window manager, as
# tools/wm-test.sh runs it)
set -uo pipefail
source "$(dirname "$0")/setup.sh"

wm=
if [ "${1:-}" = --wm ]; then
    wm=1
    shift
fi
program=$1
shift
export KOWREL_WINEPREFIX=$KOWREL_BUILD/wineprefix-mono
export WINEPREFIX=$KOWREL_WINEPREFIX
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
kowrel_prefix
# After the usual mapping, which kowrel_prefix imports when it changed.
kowrel_wine regedit "$KOWREL_ROOT/tools/wine-fonts-mono.reg" >/dev/null 2>&1
wineserver -w
kowrel_wineserver_start
kowrel_unmanaged on
export KOWREL_FONT_MAPPING=IPAGothic
if [ -n "$wm" ]; then
    bash "$KOWREL_ROOT/tools/wm-test.sh" "$program" "$@"
else
    kowrel_wine "$program" "$@"
fi
