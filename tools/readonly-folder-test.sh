# Runs a test program with a folder it cannot write: build/readonly-pictures, holding one file,
# made immutable (root ignores the permission bits) for the run and writable again after it.
# Usage: readonly-folder-test.sh PROGRAM.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

program=$1
shift
dir="$KOWREL_BUILD/readonly-pictures"
chattr -i "$dir" 2>/dev/null || true
rm -rf "$dir"
mkdir -p "$dir"
printf 'old picture' >"$dir/kept.png"
if ! chattr +i "$dir"; then
    echo "chattr +i failed: this file system cannot make a folder read-only" >&2
    exit 1
fi
trap 'chattr -i "$dir" 2>/dev/null' EXIT
if touch "$dir/probe" 2>/dev/null; then
    echo "the folder is still writable" >&2
    exit 1
fi

KOWREL_READONLY_FOLDER=$(kowrel_wine winepath -w "$dir" 2>/dev/null | tr -d '\r') kowrel_wine "$program" "$@"
