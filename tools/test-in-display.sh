# Runs inside xvfb-run: prefix, one wineserver for all tests, ctest, and the wineserver stopped again.
set -uo pipefail
source "$(dirname "$0")/setup.sh"

trap kowrel_wineserver_stop EXIT
kowrel_prefix
kowrel_wineserver_start
kowrel_unmanaged on

cd "$KOWREL_BUILD"
ctest --output-on-failure "$@"
