#!/usr/bin/env bash
# Screenshots of a break held back for a full-screen program and then for a call, under Wine (not
# part of ./test.sh: it runs through a whole work cycle, about 35 minutes). The program runs with the
# children's plan (a break every 30 minutes) while the pointer moves now and then, as at work; the
# statistics window is opened. A minute before the break falls due, another program (qvdriver
# cover) puts a window over the whole screen in the foreground and keeps it there for two minutes;
# before it goes, a desktop program starts using the microphone (its entry in the consent store,
# written with `wine reg add`) and stops three minutes later. While either holds it, no countdown
# opens: out/fullscreen-holdback.png shows the statistics window raised over the full-screen one
# (without taking the foreground) with that wait in the history, out/call-holdback.png the call's
# wait following it. Once the call ends, the countdown comes: out/fullscreen-holdback-after.png.
#
# Environment: QV_BUILD (default build/), QV_EXE and QV_DRIVER (default $QV_BUILD/win/...).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QV_BUILD:-$root/build}
exe=${QV_EXE:-$build/win/quorvel.exe}
out=$root/out
work=$build/fullscreen
export QV_DRIVER=${QV_DRIVER:-$build/win/qvdriver.exe}
export QV_LOG=$work/wine.log
source "$root/scripts/lib/wine.sh"

main=class:VUV080808_1
program_pid=""
cover_pid=""
started=0

say() { printf '%4d s  %s\n' $(($(date +%s) - started)) "$*"; }

stop_everything() {
    [[ -n $cover_pid ]] && kill "$cover_pid" 2>/dev/null || true
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    qv_stop_wine
    qv_stop_xvfb
}

# The user at work until $1 seconds after the start: the pointer moves every 20 seconds.
work_until() {
    local x=300
    while (($(date +%s) - started < $1)); do
        x=$((x == 300 ? 320 : 300))
        timeout 10 xdotool mousemove "$x" 300 || true
        sleep 20
    done
}

# microphone_in_use <0|1>: a desktop program has started using the microphone and not stopped (1),
# or has stopped (0), as Windows records it in the consent store.
microphone_in_use() {
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\CapabilityAccessManager\ConsentStore\microphone\NonPackaged\C:#Program Files#Meeting#meeting.exe'
    local stop=133500001000000000
    (($1)) && stop=0
    wine reg add "$key" /v LastUsedTimeStart /t REG_QWORD /d 133500000000000000 /f >>"$QV_LOG" 2>&1 &&
        wine reg add "$key" /v LastUsedTimeStop /t REG_QWORD /d "$stop" /f >>"$QV_LOG" 2>&1
}

# The statistics window over everything, its history listed anew (its button "刷新", pressed with
# BM_CLICK), without taking the foreground from the full-screen window.
show_statistics() {
    local button
    button=$(qv_driver children class:TfrmStat | grep $'\ttitle=刷新$' | sed 's/^hwnd=\([^\t]*\).*/\1/')
    [[ -n $button ]] && qv_driver send "$button" 0x00F5 0 0 >/dev/null
    qv_driver raise class:TfrmStat >/dev/null
    sleep 1
}

# No countdown shows (a break is held back $1): the statistics window and the screen go to out/$2.
expect_held_back() {
    if qv_driver wait TfrmBreakHint - 0 >/dev/null; then
        say "FAIL: a countdown opened $1"
        exit 1
    fi
    show_statistics
    qv_screenshot "$out/$2"
}

# Waits up to $1 seconds for the countdown window.
countdown_within() {
    local tries
    for ((tries = 0; tries < $1 / 30; tries++)); do
        qv_driver wait TfrmBreakHint - 30000 >/dev/null && return 0
    done
    return 1
}

# The settings file: the children's standard plan, no scene picture over the screen.
settings_file() {
    printf '%s' '请勿擅自更改数据，由此造成的软件运行错误，后果自负！' | iconv -f UTF-8 -t GBK
    printf '\r\n'
    printf '%s\r\n' "[0] 0" "[1] 1 30" "[2] 2 1 TRUE 10 TRUE 30 FALSE 0" "[3] FALSE" \
        "[4] 0 FALSE TRUE 24 3 32 12 200 112" "[5] 0 0" "[6] 0" "[7] FALSE FALSE TRUE 30"
}

rm -rf "$work"
mkdir -p "$work" "$out"
trap stop_everything EXIT
qv_start_xvfb 1024x768
qv_keep_prefix "$build/wineprefix-shots"
qv_start_wine
settings_file >"$work/qv10cfg"

started=$(date +%s)
cp "$exe" "$work/quorvel.exe"    # a portable copy, which reads the settings file beside it
(cd "$work" && exec wine "$work/quorvel.exe") >>"$QV_LOG" 2>&1 &
program_pid=$!
qv_answer_welcome 30 || say "$why"
say "started; the break falls due about 29 minutes from now"

work_until 60
timeout 10 xdotool mousemove 600 400
qv_driver post "$main" 0x0401 0 0x0205 >/dev/null
qv_driver visible 'class:#32768' 1 5000 >/dev/null
timeout 10 xdotool mousemove $(qv_driver menuitem '统    计...') click 1
qv_driver visible class:TfrmStat 1 5000 >/dev/null
say "statistics window open"

work_until $((28 * 60))
wine "$QV_DRIVER" cover 120000 >>"$QV_LOG" 2>&1 &
cover_pid=$!
say "a full-screen window of another program in the foreground for two minutes"

work_until $((29 * 60 + 30))
expect_held_back "over the full-screen program" fullscreen-holdback.png
say "held back: no countdown; out/fullscreen-holdback.png"

work_until $((29 * 60 + 45))
microphone_in_use 1 || { say "FAIL: wine reg add"; exit 1; }
say "a call begins"
wait "$cover_pid" || true
cover_pid=""
say "the full-screen window is gone"

work_until $((32 * 60 + 30))
expect_held_back "during the call" call-holdback.png
say "held back by the call: no countdown; out/call-holdback.png"

microphone_in_use 0 || { say "FAIL: wine reg add"; exit 1; }
say "the call ends"
countdown_within 150 || { say "FAIL: no countdown after the call ended"; exit 1; }
show_statistics
qv_screenshot "$out/fullscreen-holdback-after.png"
say "the countdown came; out/fullscreen-holdback-after.png"
