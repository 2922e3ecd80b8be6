#!/usr/bin/env bash
# What stays behind when windows open and close: builds the Windows build, then runs
# bench_cycles.exe under Wine in a private Xvfb display with a virtual desktop of 1024 × 768
# (QV_CYCLES_SIZE), which runs 500 demonstration breaks (all backgrounds in turn) and opens and
# closes every other window 200 times, and prints its figures: private memory, the GDI objects the
# program holds and its windows, before and after. Stops everything it started.
#
# Environment: QV_BUILD (default build/), QV_CYCLES_SIZE. The Wine prefix build/wineprefix-bench is
# kept between runs; the program's working directory and Wine's log are in build/bench-cycles.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$QV_ROOT/tests/bench/under-wine.sh"
work=$QV_BUILD/bench-cycles

qv_bench_setup "$work" bench_cycles
qv_bench_run "$QV_BUILD/win/bench_cycles.exe" "${QV_CYCLES_SIZE:-1024x768}" "$work/run" bench-cycles.txt 60
