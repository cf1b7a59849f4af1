# Runs the tests of a disk that fills up: a small tmpfs mounted for the run (mounting needs root,
# as the build machines have), its Windows path (Wine shows the whole file system as Z:) in
# KOWREL_FULL_DISK. Usage: full-disk-test.sh PROGRAM.exe [arguments]
set -uo pipefail
source "$(dirname "$0")/setup.sh"

program=$1
shift
disk=$(mktemp -d /tmp/kowrel-full-disk.XXXXXX)
if ! mount -t tmpfs -o size=256k tmpfs "$disk"; then
    echo "cannot mount a small file system for the full-disk tests (needs root)"
    rmdir "$disk"
    exit 1
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT
export KOWREL_FULL_DISK="Z:${disk//\//\\}"
kowrel_wine "$program" --gtest_filter='FullDisk*' "$@"
