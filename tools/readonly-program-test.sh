# Runs the two parts of the read-only program folder tests of process_tests: a copy of kowrel.exe
# with a settings file in build/readonly-program, made immutable (root ignores the permission
# bits) for the first part and writable again for the second.
# Usage: readonly-program-test.sh PROCESS_TESTS.exe KOWREL.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

program=$1
kowrel=$2
shift 2
dir="$KOWREL_BUILD/readonly-program"
kowrel_fresh_folder "$dir"
cp "$kowrel" "$dir/kowrel.exe"
printf '[Kowrel]\r\nLanguage=en\r\nLoupe=1\r\n[Notes]\r\nnote=kept by hand\r\n' >"$dir/kowrel.ini"
trap 'chattr -i "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
kowrel_lock_folder "$dir" || exit 1
export KOWREL_READONLY_PROGRAM=$(kowrel_wine winepath -w "$dir" 2>/dev/null | tr -d '\r')
kowrel_wine "$program" --gtest_also_run_disabled_tests --gtest_filter='ReadOnlyProgramFolder.DISABLED_FirstPart*' "$@" || exit 1
chattr -i "$dir"
kowrel_wine "$program" --gtest_also_run_disabled_tests --gtest_filter='ReadOnlyProgramFolder.DISABLED_SecondPart*' "$@"
