#!/usr/bin/env bash
# Times full paints of every break background under Wine: builds the Windows build, then runs
# bench_paint.exe in a private Xvfb display with a virtual desktop of 1920 × 1080 and again of
# 3840 × 2160, and prints its figures (milliseconds per paint). Stops everything it started.
#
# Environment: QV_BUILD (default build/). The Wine prefix build/wineprefix-bench is kept between
# runs; the program's working directories and Wine's log are in build/bench-paint.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source tests/e2e/build-env.sh
source tests/e2e/wine-env.sh
work=$QV_BUILD/bench-paint
export QV_LOG=$work/wine.log
export QV_DRIVER=$QV_BUILD/win/qvdriver.exe
bench=$QV_BUILD/win/bench_paint.exe
sizes=(1920x1080 3840x2160)
bench_pid=""

stop_everything() {
    if [[ -n $bench_pid ]]; then kill "$bench_pid" 2>/dev/null || true; fi
    qv_stop_wine
    qv_stop_xvfb
}

# Runs the benchmark on a screen of the size $1 and prints its figures.
bench_at() {
    local dir=$work/$1 waited
    rm -rf "$dir"
    mkdir -p "$dir"
    qv_start_xvfb "$1"
    qv_keep_prefix "$QV_BUILD/wineprefix-bench"
    qv_set_desktop desktop "$1"
    qv_start_wine
    (cd "$dir" && exec wine "$bench") >>"$QV_LOG" 2>&1 &
    bench_pid=$!
    # The program greets with a message box before anything else.
    if qv_driver wait '#32770' 'welcome!' 60000 >/dev/null; then
        qv_driver click 'welcome!' OK >/dev/null
    else
        echo "no \"welcome!\" message box within 60 s at $1"
    fi
    for ((waited = 0; waited < 1200; waited++)); do
        kill -0 "$bench_pid" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$bench_pid" 2>/dev/null; then
        echo "bench_paint.exe still running after 10 minutes at $1"
    fi
    wait "$bench_pid" 2>/dev/null || true
    bench_pid=""
    echo "break background paints at $1:"
    cat "$dir/bench-paint.txt" 2>/dev/null || echo "  no figures (see $QV_LOG)"
    qv_stop_wine
    qv_stop_xvfb
}

qv_install_missing "${QV_RUN_PACKAGES[@]}"
qv_build_windows
mkdir -p "$work"
trap stop_everything EXIT
trap 'exit 130' INT TERM
for size in "${sizes[@]}"; do
    bench_at "$size"
done
