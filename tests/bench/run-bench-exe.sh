# Sourced by the benchmarks that run a program of tests/bench/win32 under Wine: runs it in a
# private Xvfb display with a virtual desktop of a given size, answers the program's welcome
# message box and prints the figures the program wrote. Needs QV_BUILD; sets up Wine's log and the
# driver. The Wine prefix build/wineprefix-bench (QV_BENCH_PREFIX: another, for a second benchmark
# running meanwhile) is kept between runs.
source "$QV_ROOT/tests/e2e/build-env.sh"
source "$QV_ROOT/tests/e2e/wine-env.sh"
export QV_DRIVER=$QV_BUILD/win/qvdriver.exe
qv_bench_pid=""

qv_bench_stop() {
    if [[ -n $qv_bench_pid ]]; then kill "$qv_bench_pid" 2>/dev/null || true; fi
    qv_bench_pid=""
    qv_stop_wine
    qv_stop_xvfb
}

# qv_bench_run <program.exe> <WxH> <figures file> <minutes allowed> <working directory>: runs the
# program of the Windows build in the directory (made afresh) and prints the figures file it wrote.
qv_bench_run() {
    local exe=$QV_BUILD/win/$1 size=$2 figures=$3 minutes=$4 dir=$5 waited
    rm -rf "$dir"
    mkdir -p "$dir"
    qv_start_xvfb "$size"
    qv_keep_prefix "${QV_BENCH_PREFIX:-$QV_BUILD/wineprefix-bench}"
    qv_set_desktop desktop "$size"
    qv_start_wine
    (cd "$dir" && exec wine "$exe") >>"$QV_LOG" 2>&1 &
    qv_bench_pid=$!
    # The program greets with a message box before anything else.
    if qv_driver wait '#32770' 'welcome!' 60000 >/dev/null; then
        qv_driver click 'welcome!' OK >/dev/null
    else
        echo "no \"welcome!\" message box within 60 s at $size"
    fi
    for ((waited = 0; waited < minutes * 120; waited++)); do
        kill -0 "$qv_bench_pid" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$qv_bench_pid" 2>/dev/null; then
        echo "$1 still running after $minutes minutes at $size"
    fi
    wait "$qv_bench_pid" 2>/dev/null || true
    qv_bench_pid=""
    cat "$dir/$figures" 2>/dev/null || echo "  no figures (see $QV_LOG)"
    qv_stop_wine
    qv_stop_xvfb
}
