# Runs a test program with a folder it cannot write: build/readonly-pictures, holding one file,
# made immutable (root ignores the permission bits) for the run and writable again after it.
# Usage: readonly-folder-test.sh PROGRAM.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

program=$1
shift
dir="$KOWREL_BUILD/readonly-pictures"
kowrel_fresh_folder "$dir"
printf 'old picture' >"$dir/kept.png"
trap 'chattr -i "$dir" 2>/dev/null' EXIT
kowrel_lock_folder "$dir" || exit 1

KOWREL_READONLY_FOLDER=$(kowrel_wine winepath -w "$dir" 2>/dev/null | tr -d '\r') kowrel_wine "$program" "$@"
