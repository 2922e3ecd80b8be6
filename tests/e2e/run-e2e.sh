#!/usr/bin/env bash
# End-to-end checks of quorvel.exe under Wine, in a private Xvfb display with a fresh prefix and
# the virtual desktop. Prints "PASS name" or "FAIL name: why" per check, then the count line
# "E2E: <n> passed, <m> failed". Screenshots go to out/.
#
# Environment: QV_BUILD (default build/), QV_EXE and QV_DRIVER (default $QV_BUILD/win/...).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QV_BUILD:-$root/build}
exe=${QV_EXE:-$build/win/quorvel.exe}
out=$root/out
work=$build/e2e
export QV_DRIVER=${QV_DRIVER:-$build/win/qvdriver.exe}
export QV_LOG=$work/wine.log
program_log=$work/quorvel.log
scratch=$work/cwd    # the program's working directory, where it keeps qv10cfg
source "$root/tests/e2e/wine-env.sh"

main_class=VUV080808_1
main=class:$main_class
tray_id=100
welcome_width=567     # 1024 × 768 scaled by 0.5537109375 and 0.46484375
welcome_height=357

passed=0
failed=0
why=""
reported=""
program_pid=""
shown_at=0

now_ms() { date +%s%3N; }

# The value of key=value in a line of the driver's answer.
field() { tr '\t' '\n' <<<"$1" | sed -n "s/^$2=//p" | head -n 1; }

# Fails with what was seen when a field of a window's description differs.
expect_fields() {
    local description=$1 expected key
    shift
    for expected in "$@"; do
        key=${expected%%=*}
        if [[ $(field "$description" "$key") != "${expected#*=}" ]]; then
            why="expected $expected, saw $key=$(field "$description" "$key") ($description)"
            return 1
        fi
    done
}

expect_procs() {
    local count
    count=$(qv_driver procs quorvel.exe) || true
    [[ $count == "$1" ]] && return 0
    why="expected $1 quorvel.exe process(es), saw ${count:-no answer}"
    return 1
}

# class "title" of each visible top-level window, for failure messages.
visible_windows() {
    local windows
    windows=$(qv_driver list | grep $'\tvisible=1\t' | sed 's/.*\tclass=\(.*\)\ttitle=\(.*\)/\1 "\2"/' | paste -sd ';' -)
    echo "${windows:-none}"
}

program_running() { [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; }

# Waits up to $1 seconds for our own program process to end.
program_ends_within() {
    local tries
    for ((tries = 0; tries < $1 * 10; tries++)); do
        program_running || return 0
        sleep 0.1
    done
    return 1
}

start_program() {
    (cd "$scratch" && exec wine "$exe") >>"$program_log" 2>&1 &
    program_pid=$!
}

stop_everything() {
    if [[ -z $reported ]]; then
        echo "FAIL environment: the set-up stopped early (see $QV_LOG)"
        failed=$((failed + 1))
        report || true
    fi
    if program_running; then kill "$program_pid" 2>/dev/null || true; fi
    qv_stop_wine
    qv_stop_xvfb
}

check_message_box() {
    local dialog text
    start_program
    if ! dialog=$(qv_driver wait '#32770' 'welcome!' 30000); then
        why="no message box titled \"welcome!\" within 30 s; visible windows: $(visible_windows)"
        program_running || why+="; quorvel.exe has ended"
        return 1
    fi
    text=$(qv_driver children "$dialog" | grep 'class=Static' | sed 's/.*\ttitle=//' | tr '\n' ' ')
    if [[ $text != *'欢迎您使用Quorvel。。。'* ]]; then
        why="message box text is \"$text\""
        return 1
    fi
    qv_driver click 'welcome!' OK >/dev/null || { why="could not click OK"; return 1; }
}

# The welcome window's rectangle when centred in a work area of the size $1 (WxH).
centred_rect() {
    local width=${1%x*} height=${1#*x} left top
    left=$(((width - welcome_width) / 2))
    top=$(((height - welcome_height) / 2))
    echo "$left,$top,$((left + welcome_width)),$((top + welcome_height))"
}

# The welcome window shows (within $1 ms), centred in the work area; screenshot to $2 when given.
# The virtual desktop's taskbar takes 20 pixels off the work area as soon as it appears, which can
# be just before or just after the program places its window: both placements are right.
check_welcome_shown() {
    local description rect area screen
    shown_at=0
    if ! qv_driver visible "$main" 1 "$1" >/dev/null; then
        why="no visible window of class $main_class within $1 ms: $(qv_driver info "$main" | tr '\t' ' ')"
        return 1
    fi
    shown_at=$(now_ms)
    description=$(qv_driver info "$main")
    if [[ -n ${2:-} ]]; then
        sleep 0.5
        qv_screenshot "$out/$2"
    fi
    expect_fields "$description" visible=1 "size=${welcome_width}x$welcome_height" || return 1
    rect=$(field "$description" rect)
    area=$(centred_rect "$(field "$(qv_driver workarea)" size)")
    screen=$(centred_rect 1024x768)
    [[ $rect == "$area" || $rect == "$screen" ]] && return 0
    why="rect=$rect, expected $area (work area) or $screen (whole screen)"
    return 1
}

# About four seconds after it showed, the welcome window hides while the program runs on.
check_welcome_hides() {
    local elapsed
    ((shown_at)) || { why="the welcome window was not seen shown before"; return 1; }
    if ! qv_driver visible "$main" 0 12000 >/dev/null; then
        why="still visible 12 s after it showed"
        return 1
    fi
    elapsed=$(($(now_ms) - shown_at))
    if ((elapsed < 3000 || elapsed > 9000)); then
        why="hidden after $elapsed ms, expected 3000 to 9000"
        return 1
    fi
    expect_procs 1
}

check_tray_icon() {
    local answer
    answer=$(qv_driver trayicon "$main" "$tray_id") && return 0
    why="no notification icon $tray_id of window $main_class ($answer)"
    return 1
}

# A right-button release on the icon pops the tray menu up; a click elsewhere closes it.
check_tray_menu() {
    qv_driver post "$main" 0x0401 0 0x0205 >/dev/null || { why="cannot post to $main_class"; return 1; }
    if ! qv_driver visible 'class:#32768' 1 5000 >/dev/null; then
        why="no pop-up menu (class #32768) within 5 s"
        return 1
    fi
    sleep 0.5
    qv_screenshot "$out/e2e-traymenu.png"
    timeout 10 xdotool mousemove 5 5 click 1
    if ! qv_driver visible 'class:#32768' 0 5000 >/dev/null; then
        why="the menu stayed open after a click outside it"
        return 1
    fi
}

# A second start finds the first instance, wakes it and ends by itself.
check_second_instance() {
    local started status=0
    started=$(now_ms)
    (cd "$scratch" && exec timeout 15 wine "$exe") >>"$program_log" 2>&1 || status=$?
    if ((status == 124)); then
        why="the second quorvel.exe still ran after 15 s"
        return 1
    fi
    echo "  second instance ended after $(($(now_ms) - started)) ms with exit code $status"
    expect_procs 1
}

# Log-off: wineboot ends the session and with it the program. --shutdown keeps wineboot from
# carrying on as at log-on, which would start the programs of the Run key again.
check_logoff() {
    local status=0
    timeout 60 wine wineboot --end-session --shutdown >>"$QV_LOG" 2>&1 || status=$?
    if ! program_ends_within 20; then
        why="quorvel.exe still running 20 s after the end of the session (wineboot exit code $status)"
        return 1
    fi
    expect_procs 0
}

# The settings file: nine CRLF lines, a warning in code page 936, then the tags [0] to [7].
check_settings_saved() {
    local file=$scratch/qv10cfg line index=0 warning
    [[ -f $file ]] || { why="no qv10cfg in the working directory"; return 1; }
    warning=$(printf '%s\r' '请勿擅自更改数据，由此造成的软件运行错误，后果自负！' | iconv -f UTF-8 -t GBK)
    while IFS= read -r line; do
        if ((index == 0)) && [[ $line != "$warning" ]]; then
            why="line 1 is not the warning in code page 936: $(head -c 60 <<<"$line" | od -An -tx1 | head -n 2 | tr -s ' \n' ' ')"
            return 1
        fi
        if ((index > 0)) && [[ $line != "[$((index - 1))] "*$'\r' ]]; then
            why="line $((index + 1)) is \"$line\""
            return 1
        fi
        index=$((index + 1))
    done <"$file"
    ((index == 9)) && return 0
    why="$index lines instead of 9"
    return 1
}

# name | when (any, or only while the program runs) | check and its arguments.
checks=(
    "start: welcome message box|any|check_message_box"
    "start: welcome window centred|running|check_welcome_shown 15000 e2e-welcome.png"
    "start: welcome window hides|running|check_welcome_hides"
    "tray icon|running|check_tray_icon"
    "tray menu|running|check_tray_menu"
    "second instance ends|running|check_second_instance"
    "second instance: welcome window again|running|check_welcome_shown 5000"
    "second instance: welcome window hides|running|check_welcome_hides"
    "log-off ends the program|running|check_logoff"
    "log-off saves the settings|any|check_settings_saved"
)

run_check() {
    local name when command
    IFS='|' read -r name when command <<<"$1"
    why=""
    if [[ $when == running ]] && ! program_running; then
        why="quorvel.exe is not running"
    elif $command; then
        echo "PASS $name"
        passed=$((passed + 1))
        return
    fi
    echo "FAIL $name: ${why:-no reason recorded}"
    failed=$((failed + 1))
}

report() {
    reported=1
    echo "E2E: $passed passed, $failed failed"
    ((failed == 0))
}

for file in "$exe" "$QV_DRIVER"; do
    if [[ ! -f $file ]]; then
        echo "FAIL build: $file does not exist"
        failed=1
        report || exit 1
    fi
done

rm -rf "$work" "$out"/e2e-*.png
mkdir -p "$scratch" "$out"
trap stop_everything EXIT
trap 'exit 130' INT TERM
qv_start_xvfb
echo "  creating the Wine prefix (log: $QV_LOG)"
qv_make_prefix "$build/wineprefix-e2e"
qv_start_wine
for check in "${checks[@]}"; do
    run_check "$check"
done
report
