# Runs the process tests of a program folder that cannot be written: build/readonly-results,
# holding a copy of kowrel.exe and a results file of one row, made immutable (root ignores the
# permission bits) for the run and writable again after it.
# Usage: readonly-results-test.sh KOWREL.exe PROCESS_TESTS.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

kowrel=$1
program=$2
shift 2
dir="$KOWREL_BUILD/readonly-results"
kowrel_fresh_folder "$dir"
cp "$kowrel" "$dir/kowrel.exe"
printf 'No.,Time,Note,A x,A y,B x,B y,C x,C y\r\n1,2026-12-25 01:00:00,kept,100,150,235,150,100,200\r\n' \
    >"$dir/kowrel-results.csv"
trap 'chattr -i "$dir" 2>/dev/null' EXIT
kowrel_lock_folder "$dir" || exit 1

KOWREL_READONLY_RESULTS=$(kowrel_wine winepath -w "$dir" 2>/dev/null | tr -d '\r') kowrel_wine "$program" "$@"
