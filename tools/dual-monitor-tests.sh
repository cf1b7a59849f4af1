# Runs a test program on a desktop of two monitors: a nested Xephyr with two Xinerama screens side by
# side inside the current display (1280 x 1024 primary, 1024 x 768 to its right), with its own Wine
# prefix and wineserver, so that the one-monitor prefix and its wineserver stay untouched.
# Usage: dual-monitor-tests.sh TEST.exe [ARGS...]   (started by ctest inside ./test's display)
set -uo pipefail
source "$(dirname "$0")/setup.sh"

exe=$1
shift

# The nested display's number: KOWREL_XEPHYR_NUM, else 100 above the test display, else a free one.
num=${KOWREL_XEPHYR_NUM:-}
if [ -z "$num" ] && [ -n "${KOWREL_XVFB_NUM:-}" ]; then
    num=$((KOWREL_XVFB_NUM + 100))
fi
if [ -z "$num" ]; then
    for n in $(seq 195 299); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then num=$n; break; fi
    done
fi

Xephyr ":$num" +xinerama -screen 1280x1024+0+0 -screen 1024x768+1280+0 -nolisten tcp -ac \
    >"$KOWREL_BUILD/xephyr.log" 2>&1 &
xephyr=$!
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$num" ] && break
    kill -0 "$xephyr" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "/tmp/.X11-unix/X$num" ]; then
    echo "Xephyr :$num did not start:" >&2
    cat "$KOWREL_BUILD/xephyr.log" >&2
    kill "$xephyr" 2>/dev/null
    exit 1
fi

export DISPLAY=":$num"
export WINEPREFIX=$KOWREL_BUILD/wineprefix-dual

finish() {
    wineserver -k >/dev/null 2>&1 || true
    kill "$xephyr" 2>/dev/null
    wait "$xephyr" 2>/dev/null
}
trap finish EXIT

kowrel_prefix
# Xinerama's screens as Wine's monitors: without XRandR. Set before the wineserver and Wine's
# desktop process start, which read it once.
kowrel_wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1 || true
kowrel_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
wineserver -w
kowrel_wineserver_start

# Wine reads the monitors once, as its background services start; in a rare start they have seen
# the nested display as a single screen, and every test then fails at once. The desktop check runs
# first, and a start that shows Wine one monitor is done again.
for attempt in 1 2; do
    if kowrel_wine "$exe" --gtest_filter='DualDesktop.*' >"$KOWREL_BUILD/dual-desktop.log" 2>&1; then
        break
    fi
    echo "dual-monitor-tests: Wine did not show two monitors (start $attempt); starting it again" >&2
    kowrel_wineserver_start
done

kowrel_wine "$exe" "$@"
