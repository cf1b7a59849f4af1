# Runs inside xvfb-run: Kowrel on a Wine virtual desktop, a screenshot, then its own exit command.
set -uo pipefail
source "$(dirname "$0")/setup.sh"

trap kowrel_wineserver_stop EXIT
kowrel_prefix
kowrel_wineserver_start

cd "$KOWREL_BUILD"
shot="$KOWREL_BUILD/screenshot.png"
size=${KOWREL_SCREEN%x*}
kowrel_wine explorer /desktop=kowrel,"$size" kowrel.exe >>"$KOWREL_BUILD/wineserver.log" 2>&1 &
desktop=$!

if ! kowrel_wine kowrel-remote.exe --desktop kowrel wait 30; then
    echo "Kowrel did not show its panel." >&2
    exit 1
fi
sleep "${KOWREL_SHOT_DELAY:-1}"
import -window root "$shot"
echo "Kowrel started; screenshot: $shot"

kowrel_wine kowrel-remote.exe --desktop kowrel exit
wait "$desktop" 2>/dev/null || true
echo "Kowrel ended through its exit command; settings: $KOWREL_BUILD/kowrel.ini"
