#!/usr/bin/env bash
# Takes the guide's pictures of a results file Kowrel cannot write (docs/results-held*.png) and of
# the question at exit (docs/results-unsaved*.png), in Japanese and in English: a row recorded
# while another program holds kowrel-results.csv sharing reading only, as a spreadsheet does.
# Optional: FONT=IPAGothic maps the dialog fonts to the monospaced font for a look at the room.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

kowrel_packages
kowrel_build

kowrel_shots_display '
shot() { sleep "${2:-1}"; import -window root "$dir/full.png"; convert "$dir/full.png" -crop "$3" +repage "$KOWREL_ROOT/docs/$1.png"; }
for language in ja en; do
    rm -f "$dir/kowrel-results.csv" "$dir/kowrel.ini"
    printf "[Kowrel]\r\nLanguage=$language\r\n[Frame Section]\r\nIchiX=24\r\nIchiY=24\r\n" >"$dir/kowrel.ini"
    printf "No.,Time,Note,A x,A y,B x,B y,C x,C y\r\n1,2026-12-25 01:00:00,kept,100,150,235,150,100,200\r\n" \
        >"$dir/kowrel-results.csv"
    (cd "$dir" && kowrel_wine explorer /desktop=shots,1280x1024 kowrel.exe >/dev/null 2>&1) &
    remote wait 30
    kowrel_wine "$KOWREL_BUILD/kowrel_holder.exe" "$(kowrel_wine winepath -w "$dir/kowrel-results.csv" 2>/dev/null | tr -d "\r")" read Kowrel_shots_holder &
    holder=$!
    sleep 2
    remote command 32790
    if [ $language = ja ]; then suffix=""; else suffix="-en"; fi
    shot results-held$suffix 3 1100x700+0+0
    remote exit
    shot results-unsaved$suffix 2 1100x700+0+0
    kill $holder 2>/dev/null || true
    kowrel_wineserver_stop
    kowrel_wineserver_start
done
'
echo "Screenshots in $KOWREL_ROOT/docs"
