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
chattr -i "$dir" 2>/dev/null || true
rm -rf "$dir"
mkdir -p "$dir"
cp "$kowrel" "$dir/kowrel.exe"
printf '[Kowrel]\r\nLanguage=en\r\nLoupe=1\r\n[Notes]\r\nnote=kept by hand\r\n' >"$dir/kowrel.ini"
if ! chattr +i "$dir"; then
    echo "chattr +i failed: this file system cannot make a folder read-only" >&2
    exit 1
fi
trap 'chattr -i "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
if touch "$dir/probe" 2>/dev/null; then
    echo "the folder is still writable" >&2
    exit 1
fi
export KOWREL_READONLY_PROGRAM=$(kowrel_wine winepath -w "$dir" 2>/dev/null | tr -d '\r')
kowrel_wine "$program" --gtest_also_run_disabled_tests --gtest_filter='ReadOnlyProgramFolder.DISABLED_FirstPart*' "$@" || exit 1
chattr -i "$dir"
kowrel_wine "$program" --gtest_also_run_disabled_tests --gtest_filter='ReadOnlyProgramFolder.DISABLED_SecondPart*' "$@"
