#!/usr/bin/env bash
# What Quorvel costs while it waits, beside the floor: a minimal tray program of our own
# (tests/bench/floor/floor_tray.cpp: one hidden window, one tray icon, a timer once a minute).
# Builds the Windows build, then at 1024 × 768, 1920 × 1080 and 3840 × 2160 (a virtual desktop of
# that size in a private Xvfb display) and for both programs prints:
#   - the time from the process start to its tray icon being present: the two programs are
#     started alternately several times and the medians are printed, since a loaded machine
#     makes single starts vary;
#   - with the default settings and again with the decorations (desktop picture and scene)
#     switched off, both programs running side by side: resident and private (dirty) memory
#     from /proc/PID/smaps_rollup 90 s after the start, and over the next 60 s the context
#     switches (voluntary and not, all threads) and the wake-ups per minute;
#   - the budget of the private memory: the floor's + 4 bytes a pixel of each visible layered
#     window of Quorvel + 2 MB.
# Stops everything it started. Not a test: it asserts nothing.
#
# Environment: QV_BUILD (default build/); QV_FOOTPRINT_SIZES (default "1024x768 1920x1080
# 3840x2160"), QV_FOOTPRINT_ROUNDS (starts of each program for the medians, default 5),
# QV_FOOTPRINT_SETTLE and QV_FOOTPRINT_SPAN (seconds, default 90 and 60), QV_FOOTPRINT_QUORVEL
# (another quorvel.exe to measure, such as one built from an earlier commit). The Wine prefix
# build/wineprefix-bench (QV_BENCH_PREFIX: another) is shared with paint-under-wine.sh and kept
# between runs; the programs' working directories, a screenshot of each setting (screen.png) and
# Wine's log are in build/bench-footprint (QV_FOOTPRINT_WORK: another).
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh
source scripts/lib/wine.sh
work=${QV_FOOTPRINT_WORK:-$QV_BUILD/bench-footprint}
export QV_LOG=$work/wine.log
export QV_DRIVER=$QV_BUILD/win/qvdriver.exe
read -r -a sizes <<<"${QV_FOOTPRINT_SIZES:-1024x768 1920x1080 3840x2160}"
rounds=${QV_FOOTPRINT_ROUNDS:-5}
settle=${QV_FOOTPRINT_SETTLE:-90}
span=${QV_FOOTPRINT_SPAN:-60}

quorvel=${QV_FOOTPRINT_QUORVEL:-$QV_BUILD/win/quorvel.exe}
floor=$QV_BUILD/win/floor_tray.exe
quorvel_class=VUV080808_1
floor_class=QuorvelFloorTray
tray_id=100
started_pids=()

# The settings file with the scene switched off (the desktop picture is not saved: it is switched
# off in the settings window once the program runs).
settings_warning=请勿擅自更改数据，由此造成的软件运行错误，后果自负！
no_scene_settings=("[0] 2" "[1] 1 30" "[2] 2 1 TRUE 10 TRUE 30 FALSE 0" "[3] FALSE"
    "[4] 0 FALSE TRUE 24 3 32 12 200 112" "[5] 0 0" "[6] 0" "[7] FALSE FALSE")

stop_programs() {
    qv_end "${started_pids[@]}"
    started_pids=()
}

stop_everything() {
    stop_programs
    qv_stop_wine
    qv_stop_xvfb
}

# place <exe> <directory>: a copy of the program in that directory, where the copy keeps its
# settings; prints the copy's path.
place() { cp "$1" "$2/" && echo "$2/$(basename "$1")"; }

# start <exe> <directory>: starts the program in that working directory; its pid in $started.
start() {
    (cd "$2" && exec wine "$1") >>"$QV_LOG" 2>&1 &
    started=$!
    started_pids+=("$started")
}

# Ends the program $1 (a pid of ours) and waits until no window of the class $2 is left.
finish() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    qv_driver gone "$2" - 20000 >/dev/null || echo "  (a window of the class $2 stayed)"
    local pid kept=()
    for pid in "${started_pids[@]}"; do [[ $pid == "$1" ]] || kept+=("$pid"); done
    started_pids=("${kept[@]}")
}

# start_to_tray <exe> <class> <directory>: starts the program and prints the milliseconds from
# its start to its icon in the notification area ("-" when it does not come within 60 s), then
# ends it.
start_to_tray() {
    local answer=$work/tray-answer t0 at copy
    rm -f "$answer"
    copy=$(place "$1" "$3")
    timeout 90 wine "$QV_DRIVER" traywait "$2" "$tray_id" 60000 >"$answer" 2>>"$QV_LOG" &
    local driver=$!
    sleep 2  # the driver is looking by now
    t0=$(date +%s%3N)
    start "$copy" "$3"
    local program=$started
    wait "$driver" || true
    at=$(sed -n 's/^at \([0-9]*\)\r\?$/\1/p' "$answer")
    if [[ -n $at ]]; then echo $((at - t0)); else echo -; fi
    finish "$program" "$2"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
        else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Start-up: both programs alternately, one start of each first to warm the caches up.
measure_start_up() {
    local dir=$work/$1/start r floor_times=() quorvel_times=() f q
    mkdir -p "$dir"
    start_to_tray "$floor" "$floor_class" "$dir" >/dev/null
    start_to_tray "$quorvel" "$quorvel_class" "$dir" >/dev/null
    for ((r = 0; r < rounds; r++)); do
        floor_times+=("$(start_to_tray "$floor" "$floor_class" "$dir")")
        quorvel_times+=("$(start_to_tray "$quorvel" "$quorvel_class" "$dir")")
    done
    f=$(printf '%s\n' "${floor_times[@]}" | grep -v '^-$' | median)
    q=$(printf '%s\n' "${quorvel_times[@]}" | grep -v '^-$' | median)
    echo "  start to tray icon, ms (median of $rounds alternate starts):"
    echo "    floor   ${floor_times[*]}  median $f"
    echo "    quorvel ${quorvel_times[*]}  median $q"
    if [[ $f != - && $q != - && $f -gt 0 ]]; then
        awk -v f="$f" -v q="$q" 'BEGIN { printf "    quorvel / floor = %.2f (goal <= 1.20)\n", q / f }'
    fi
}

# kB of a field of /proc/PID/smaps_rollup.
smaps_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }

# Context switches of every thread of the process so far.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# watch_activity <seconds> <pid>...: looks at the processes ten times a second for that long and
# prints, per process, "<context switches> <wake-ups>" per minute. A wake-up is a tenth of a second
# in which the process ran after sleeping: one timer tick that asks the server a few things costs
# several context switches but one wake-up.
watch_activity() {
    local seconds=$1 pid i start end now
    shift
    local -A last=() switched=() woke=()
    for pid in "$@"; do last[$pid]=$(switches "$pid") switched[$pid]=0 woke[$pid]=0; done
    start=$(date +%s%3N)
    end=$((start + seconds * 1000))
    while (($(date +%s%3N) < end)); do
        sleep 0.1
        for pid in "$@"; do
            now=$(switches "$pid")
            if ((now > last[$pid])); then
                switched[$pid]=$((switched[$pid] + now - last[$pid]))
                woke[$pid]=$((woke[$pid] + 1))
            fi
            last[$pid]=$now
        done
    done
    i=$(($(date +%s%3N) - start))
    for pid in "$@"; do
        awk -v s="${switched[$pid]}" -v w="${woke[$pid]}" -v ms="$i" 'BEGIN { printf "%.1f %.1f\n", s * 60000 / ms, w * 60000 / ms }'
    done
}

# Bytes of the visible layered windows of the process whose main window has the class $1:
# 4 bytes a pixel of each.
layered_bytes() {
    local list pid line exstyle size total=0
    list=$(qv_driver list) || true
    pid=$(grep $'\tclass='"$1"$'\t' <<<"$list" | tr '\t' '\n' | sed -n 's/^pid=//p' | head -n 1)
    [[ -n $pid ]] || { echo 0; return; }
    while IFS= read -r line; do
        exstyle=$(tr '\t' '\n' <<<"$line" | sed -n 's/^exstyle=//p')
        size=$(tr '\t' '\n' <<<"$line" | sed -n 's/^size=//p')
        ((exstyle & 0x80000)) && total=$((total + 4 * ${size%x*} * ${size#*x}))
    done < <(grep $'\tpid='"$pid"$'\t' <<<"$list" | grep $'\tvisible=1\t')
    echo "$total"
}

# The welcome message box of Quorvel is answered as a user would; with "off", the desktop picture
# is then switched off in the settings window, as its check box does.
answer_start() {
    if ! qv_answer_welcome 60; then
        echo "  ($why)"
        return
    fi
    [[ $1 == off ]] || return 0
    local box
    box=$(qv_driver children "class:TfrmSetup" | grep $'\ttitle=显示桌面状态$' | sed 's/^hwnd=\([^\t]*\).*/\1/' | head -n 1)
    if [[ -z $box ]]; then
        echo "  (no check box 显示桌面状态 found)"
        return
    fi
    qv_driver send "$box" 0xF5 0 0 >/dev/null || true  # BM_CLICK
}

# Both programs side by side with the settings $2 ("default" or "off").
measure_footprint() {
    local dir=$work/$1/$2 floor_pid quorvel_pid t0 elapsed layered
    rm -rf "$dir"
    mkdir -p "$dir/floor" "$dir/quorvel"
    if [[ $2 == off ]]; then
        { printf '%s' "$settings_warning" | iconv -f UTF-8 -t GBK; printf '\r\n'; printf '%s\r\n' "${no_scene_settings[@]}"; } \
            >"$dir/quorvel/qv10cfg"
    fi
    t0=$SECONDS
    start "$(place "$floor" "$dir/floor")" "$dir/floor"
    floor_pid=$started
    start "$(place "$quorvel" "$dir/quorvel")" "$dir/quorvel"
    quorvel_pid=$started
    answer_start "$2"
    elapsed=$((SECONDS - t0))
    ((elapsed < settle)) && sleep $((settle - elapsed))
    layered=$(layered_bytes "$quorvel_class")
    qv_screenshot "$dir/screen.png"
    local f_rss f_priv q_rss q_priv
    f_rss=$(smaps_kb "$floor_pid" Rss) f_priv=$(smaps_kb "$floor_pid" Private_Dirty)
    q_rss=$(smaps_kb "$quorvel_pid" Rss) q_priv=$(smaps_kb "$quorvel_pid" Private_Dirty)
    local activity
    mapfile -t activity < <(watch_activity "$span" "$floor_pid" "$quorvel_pid")
    echo "  $3, ${settle} s after the start:"
    awk -v fr="$f_rss" -v fp="$f_priv" -v qr="$q_rss" -v qp="$q_priv" -v fa="${activity[0]}" -v qa="${activity[1]}" \
        -v span="$span" -v layered="$layered" 'BEGIN {
        mb = 1024
        split(fa, f, " ")
        split(qa, q, " ")
        printf "                                floor    quorvel\n"
        printf "    resident, MB             %8.1f   %8.1f\n", fr / mb, qr / mb
        printf "    private (dirty), MB      %8.1f   %8.1f\n", fp / mb, qp / mb
        printf "    context switches/minute  %8.1f   %8.1f   (over the next %d s)\n", f[1], q[1], span
        printf "    wake-ups per minute      %8.1f   %8.1f\n", f[2], q[2]
        budget = fp / mb + layered / 1048576 + 2
        printf "    private budget: floor %.1f + visible layered windows %.1f + 2 = %.1f MB; quorvel %.1f MB (%s)\n",
            fp / mb, layered / 1048576, budget, qp / mb, qp / mb <= budget ? "within" : "over"
        printf "    wake-ups: quorvel - floor = %+.1f per minute (goal <= +1)\n", q[2] - f[2]
    }'
    finish "$quorvel_pid" "$quorvel_class"
    finish "$floor_pid" "$floor_class"
}

measure_at() {
    echo "at $1 (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    qv_start_xvfb "$1"
    qv_keep_prefix "${QV_BENCH_PREFIX:-$QV_BUILD/wineprefix-bench}"
    qv_set_desktop desktop "$1"
    qv_start_wine
    measure_start_up "$1"
    measure_footprint "$1" default "default settings"
    measure_footprint "$1" off "decorations off"
    qv_stop_wine
    qv_stop_xvfb
}

qv_install_missing "${QV_RUN_PACKAGES[@]}"
qv_build_windows quorvel floor_tray qvdriver
mkdir -p "$work"
: >"$QV_LOG"
trap stop_everything EXIT
trap 'exit 130' INT TERM
for size in "${sizes[@]}"; do
    measure_at "$size"
done
