# Sourced by the benchmark scripts that run a Windows benchmark program under Wine: the Windows
# build, a private Xvfb display with a virtual desktop, the kept prefix build/wineprefix-bench
# (QV_BENCH_PREFIX: another, for a second benchmark running meanwhile), and everything stopped
# again at the end. The caller sets QV_ROOT.

export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh
source scripts/lib/wine.sh
export QV_DRIVER=$QV_BUILD/win/qvdriver.exe
bench_pid=""

stop_everything() {
    if [[ -n $bench_pid ]]; then kill "$bench_pid" 2>/dev/null || true; fi
    qv_stop_wine
    qv_stop_xvfb
}

# qv_bench_setup <work directory> <benchmark program>: builds what is missing (the program and the
# driver) and prepares the stop at the end.
qv_bench_setup() {
    export QV_LOG=$1/wine.log
    qv_install_missing "${QV_RUN_PACKAGES[@]}"
    qv_build_windows "$2" qvdriver
    mkdir -p "$1"
    trap stop_everything EXIT
    trap 'exit 130' INT TERM
}

# qv_bench_run <program.exe> <WxH> <directory> <figures file> [minutes allowed, 10]: runs the
# benchmark program on a screen of that size in that working directory, past the program's welcome
# box, and prints its figures.
qv_bench_run() {
    local exe=$1 size=$2 dir=$3 figures=$4 minutes=${5:-10} waited
    rm -rf "$dir"
    mkdir -p "$dir"
    qv_start_xvfb "$size"
    qv_keep_prefix "${QV_BENCH_PREFIX:-$QV_BUILD/wineprefix-bench}"
    qv_set_desktop desktop "$size"
    qv_start_wine
    cp "$exe" "$dir/"    # a copy keeps its files beside it
    (cd "$dir" && exec wine "$dir/$(basename "$exe")") >>"$QV_LOG" 2>&1 &
    bench_pid=$!
    # The program greets with a message box before anything else.
    qv_answer_welcome 60 || echo "$why at $size"
    for ((waited = 0; waited < minutes * 120; waited++)); do
        kill -0 "$bench_pid" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$bench_pid" 2>/dev/null; then
        echo "$(basename "$exe") still running after $minutes minutes at $size"
    fi
    wait "$bench_pid" 2>/dev/null || true
    bench_pid=""
    cat "$dir/$figures" 2>/dev/null || echo "  no figures (see $QV_LOG)"
    qv_stop_wine
    qv_stop_xvfb
}
