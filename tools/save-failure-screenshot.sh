#!/usr/bin/env bash
# Takes the guide's picture of the message a settings file that cannot be written gives
# (docs/save-failure.png, docs/save-failure-en.png): Kowrel on a Wine virtual desktop, started
# from a folder where a folder then takes the name of the save's temporary file (which holds the
# process id), after a menu switch.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '
user_ini() { ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Kowrel/kowrel.ini 2>/dev/null || true; }
for language in ja en; do
    rm -rf "$dir"/kowrel.ini.tmp-kowrel*
    rm -f $(user_ini)
    printf "[Kowrel]\r\nLanguage=%s\r\n[Frame Section]\r\nIchiX=24\r\nIchiY=24\r\n" "$language" >"$dir/kowrel.ini"
    (cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
    remote wait 30
    # A start saves nothing: the folder is in place before the first save.
    pid=$(remote pid | tr -d "\r")
    mkdir "$dir/kowrel.ini.tmp-kowrel-$pid"
    remote command 32777
    sleep 4
    import -window root "$dir/full.png"
    suffix=""; [ "$language" = en ] && suffix="-en"
    convert "$dir/full.png" -crop 850x580+0+0 +repage "$KOWREL_ROOT/docs/save-failure$suffix.png"
    kowrel_wine "$KOWREL_BUILD/kowrel-remote.exe" --desktop shots exit || true
    sleep 3
    wineserver -k || true
    sleep 1
    kowrel_wineserver_start
done
rm -rf "$dir"/kowrel.ini.tmp-kowrel*
rm -f $(user_ini)
'
