# Shared set-up of ./test and ./run: packages, build, Wine prefix. Sourced, not run.
# Installs only what is missing, so a second run is quick.

KOWREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KOWREL_BUILD=${KOWREL_BUILD:-$KOWREL_ROOT/build}
KOWREL_SCREEN=${KOWREL_SCREEN:-1280x1024x24}

# A script that runs others in a prefix of its own names it in KOWREL_WINEPREFIX.
export WINEPREFIX=${KOWREL_WINEPREFIX:-$KOWREL_BUILD/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

kowrel_packages() {
    local wanted="cmake make g++-mingw-w64-x86-64-posix libz-mingw-w64-dev clang wine wine64 xvfb
                  xauth fonts-ipafont-gothic fonts-wine imagemagick googletest openbox x11-utils
                  xserver-xephyr"
    local missing=() p
    for p in $wanted; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

kowrel_build() {
    cmake -S "$KOWREL_ROOT" -B "$KOWREL_BUILD" \
        -DCMAKE_TOOLCHAIN_FILE="$KOWREL_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DKOWREL_WERROR=ON "$@" >/dev/null
    cmake --build "$KOWREL_BUILD" -j"$(nproc)"
}

# The text of a settings file as UTF-8: Kowrel writes UTF-16 LE with a byte-order mark; a file it
# has not saved yet is shown as it is.
kowrel_ini_text() {
    if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
        iconv -f UTF-16 -t UTF-8 "$1"
    else
        cat "$1"
    fi
}

kowrel_wine() {
    if [ -x /usr/lib/wine/wine64 ]; then /usr/lib/wine/wine64 "$@"; else wine "$@"; fi
}

# Creates the Wine prefix inside the build tree, with the Japanese font mapping. Needs a display.
# The mapping is imported again whenever tools/wine-fonts.reg changes.
kowrel_prefix() {
    local reg="$KOWREL_ROOT/tools/wine-fonts.reg" done="$WINEPREFIX/.kowrel-fonts.reg"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix in $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        kowrel_wine wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    if ! cmp -s "$reg" "$done"; then
        kowrel_wine regedit "$reg" >/dev/null 2>&1
        wineserver -w
        cp "$reg" "$done"
    fi
}

# One persistent wineserver for the whole session, started in the current display.
kowrel_wineserver_start() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p >"$KOWREL_BUILD/wineserver.log" 2>&1 &
    sleep 0.2
    # The first Wine process starts Wine's background services, which keep the output handles
    # they inherit: start them here, writing to the log, so that no test's output pipe stays open.
    kowrel_wine cmd /c exit >>"$KOWREL_BUILD/wineserver.log" 2>&1 </dev/null || true
}

kowrel_wineserver_stop() {
    wineserver -k >/dev/null 2>&1 || true
}

# Without a window manager (Xvfb) Wine waits two seconds for every managed window it hides:
# tests run with unmanaged windows; a real display keeps its window manager.
kowrel_unmanaged() {
    local key='HKCU\Software\Wine\X11 Driver'
    if [ "$1" = on ]; then
        kowrel_wine reg add "$key" /v Managed /d N /f >/dev/null 2>&1 || true
    else
        kowrel_wine reg delete "$key" /v Managed /f >/dev/null 2>&1 || true
    fi
}

# Runs the shell text $1 in a virtual display for the screenshot scripts, with the Wine prefix and
# one wineserver: kowrel.exe is copied into $dir, and remote drives it on the virtual desktop
# "shots" through kowrel-remote.
kowrel_shots_display() {
    xvfb-run ${KOWREL_XVFB_NUM:+-n $KOWREL_XVFB_NUM} -a -s "-screen 0 $KOWREL_SCREEN" bash -c '
set -uo pipefail
source "$0/tools/setup.sh"
trap kowrel_wineserver_stop EXIT
kowrel_prefix
kowrel_wineserver_start
dir="$KOWREL_BUILD/shots"
mkdir -p "$dir"
cp "$KOWREL_BUILD/kowrel.exe" "$dir/kowrel.exe"
remote() { kowrel_wine "$KOWREL_BUILD/kowrel-remote.exe" --desktop shots "$@"; }
eval "$1"' "$KOWREL_ROOT" "$1"
}

# The read-only folder tests: $1 emptied and made again (writable), then, once filled, made
# immutable, which holds for root too (root ignores the permission bits); the lock fails when
# the file system cannot do it or the folder can still be written.
kowrel_fresh_folder() {
    chattr -i "$1" 2>/dev/null || true
    rm -rf "$1"
    mkdir -p "$1"
}
kowrel_lock_folder() {
    if ! chattr +i "$1"; then
        echo "chattr +i failed: this file system cannot make a folder read-only" >&2
        return 1
    fi
    if touch "$1/probe" 2>/dev/null; then
        echo "the folder is still writable" >&2
        return 1
    fi
}
