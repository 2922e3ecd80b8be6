#!/usr/bin/env bash
# Times the statistics under Wine: builds the Windows build, then runs bench_stats.exe in a private
# Xvfb display with a virtual desktop of 1024 × 768, and prints its figures (milliseconds to rebuild
# and to paint the strip of a day of 2,000 events, to read a day file of 400 days and to paint the
# 30-day chart). Stops everything it started.
#
# Environment: QV_BUILD (default build/). The Wine prefix build/wineprefix-bench is kept between
# runs; the program's working directory and Wine's log are in build/bench-stats.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$QV_ROOT/tests/bench/under-wine.sh"
work=$QV_BUILD/bench-stats

qv_bench_setup "$work" bench_stats
echo "statistics at 1024x768:"
qv_bench_run "$QV_BUILD/win/bench_stats.exe" 1024x768 "$work/1024x768" bench-stats.txt
