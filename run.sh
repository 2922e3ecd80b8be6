#!/usr/bin/env bash
# Builds quorvel.exe and runs it under Wine with its own prefix (build/wineprefix-run, kept
# between runs). With $DISPLAY set it runs there until the program ends. Without a display it
# runs in a private Xvfb display: it clicks the start-up message box away, saves a screenshot
# of the welcome window to out/run-welcome.png, and stops everything it started.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")" && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh
source scripts/lib/wine.sh
export QV_LOG=$QV_BUILD/logs/run-wine.log
export QV_DRIVER=$QV_BUILD/win/qvdriver.exe
exe=$QV_BUILD/win/quorvel.exe
workdir=$QV_BUILD/run    # where a copy of the program runs, and keeps its settings file beside it
shot=$QV_ROOT/out/run-welcome.png

qv_install_missing "${QV_RUN_PACKAGES[@]}"
qv_build_windows
mkdir -p "$workdir" "$(dirname "$QV_LOG")"
trap 'qv_stop_wine; qv_stop_xvfb' EXIT
trap 'exit 130' INT TERM

# The prefix (created on the first run) and its wineserver, on $DISPLAY.
prepare_wine() {
    qv_keep_prefix "$QV_BUILD/wineprefix-run"
    qv_start_wine
    echo "starting quorvel.exe on $DISPLAY (wine's output: $QV_LOG)"
}

run_quorvel() {
    cp "$exe" "$workdir/quorvel.exe"
    (cd "$workdir" && exec wine "$workdir/quorvel.exe") >>"$QV_LOG" 2>&1
}

if [[ -n ${DISPLAY:-} ]]; then
    prepare_wine
    run_quorvel || echo "quorvel.exe ended with exit code $?"
    exit 0
fi

qv_start_xvfb
prepare_wine
run_quorvel &
qv_answer_welcome 60 || echo "$why"
if ! qv_wait_for 30 "the welcome window" qv_driver visible class:VUV080808_1 1 1000; then
    qv_screenshot "$shot"
    echo "$why; the screen is in $shot"
    exit 1
fi
qv_screenshot_settled "$shot"
echo "screenshot of the welcome window: $shot"
