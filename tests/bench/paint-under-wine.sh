#!/usr/bin/env bash
# Times full paints of every break background under Wine: builds the Windows build, then runs
# bench_paint.exe in a private Xvfb display with a virtual desktop of 1920 × 1080 and again of
# 3840 × 2160, and prints its figures (milliseconds per paint, and how late the countdown's
# seconds came while the window painted). Stops everything it started.
#
# Environment: QV_BUILD (default build/). The Wine prefix build/wineprefix-bench is kept between
# runs; the program's working directories and Wine's log are in build/bench-paint.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$QV_ROOT/tests/bench/under-wine.sh"
work=$QV_BUILD/bench-paint

qv_bench_setup "$work" bench_paint
for size in 1920x1080 3840x2160; do
    echo "break background paints at $size:"
    qv_bench_run "$QV_BUILD/win/bench_paint.exe" "$size" "$work/$size" bench-paint.txt
done
