#!/usr/bin/env bash
# End-to-end checks of quorvel.exe under Wine, in private Xvfb displays with fresh prefixes. The
# checks run in sessions of the program, each in a working directory of its own under
# $QV_BUILD/e2e, most in a 1024 × 768 virtual desktop, some in a 1920 × 1080 one, and the break
# screens without a virtual desktop but with a compositor, so that their translucency shows, the
# last on two monitors. The sessions make groups that need nothing from each other; two lanes (each
# an Xvfb display with a prefix and wineserver of its own) take the groups in turn and run them
# side by side.
# Prints "PASS name" or "FAIL name: why" per check, a group's lines together when the group is
# done, then the count line "E2E: <n> passed, <m> failed". Screenshots go to out/.
#
# No check depends on how fast the machine is: the suite waits for conditions (qv_wait_for, with
# generous timeouts that cost only when a check fails), and how long a window showed is measured by
# one driver process that watches from before the window opens (the driver's `watch`), from the
# moment the program made the window as the system stamped it.
#
# Environment: QV_BUILD (default build/), QV_EXE and QV_DRIVER (default $QV_BUILD/win/...),
# QV_E2E_ONLY (an extended regular expression: only the groups that have a check whose name matches
# it run, each whole, since its checks build on each other), QV_E2E_LANES (default 2; 1 runs the
# groups one after the other), QV_E2E_SCALE_SHOTS (1: the screenshot groups of tests/e2e/scale-shots.sh too).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QV_BUILD:-$root/build}
exe=${QV_EXE:-$build/win/quorvel.exe}
out=$root/out
work=$build/e2e
export QV_DRIVER=${QV_DRIVER:-$build/win/qvdriver.exe}
export QV_LOG=""       # each lane's: wine's output, the driver's messages
program_log=""         # each lane's: the output of quorvel.exe
scratch=""             # the folder of the session's portable copy of quorvel.exe, where it keeps qv10cfg
start_in=""            # the working directory of a start when it is not $scratch (as the Run key starts it)
source "$root/scripts/lib/wine.sh"
source "$root/tests/e2e/windows.sh"
source "$root/tests/e2e/notices.sh"
source "$root/tests/e2e/stats.sh"
source "$root/tests/e2e/packages.sh"
source "$root/tests/e2e/portable.sh"

main_class=VUV080808_1
main=class:$main_class
tray_id=100
display_mode="desktop 1024x768"    # how the prefix shows windows, as qv_set_desktop takes it

# The settings file: a warning in code page 936, then the default value lines [0] to [7].
settings_warning=请勿擅自更改数据，由此造成的软件运行错误，后果自负！
default_settings=("[0] 2" "[1] 1 30" "[2] 2 1 TRUE 10 TRUE 30 FALSE 0" "[3] FALSE"
    "[4] 0 FALSE TRUE 24 3 32 12 200 112" "[5] 0 0" "[6] 0" "[7] TRUE FALSE TRUE 30 TRUE")
# The zoomed windows set their font adjustments from the screen (2 on 1024 × 768) when they open and
# when the settings pages of their zoom show: the countdown and the corner notice ([5], page 5) and
# the centre reminder ([6], page 6). The corner notice opens at the first minute tick of a session
# and the centre reminder at the hourly chime, so what a session saves would depend on how long it
# took: a session whose file is compared shows both pages, or starts with those values where a
# notice could change them.
zoomed_fonts=("[5] 2 2" "[6] 2")
# Settings changed on several lines; "[7] FALSE FALSE ..." keeps the scene picture off the screen.
no_scene="[7] FALSE FALSE TRUE 30 TRUE"
changed_settings=("[0] 5" "[1] 3 45" "[2] 5 1 FALSE 20 TRUE 45 TRUE 1" "[4] 9 FALSE TRUE 20 5 32 12 200 112"
    "[5] 3 2" "[6] 2" "$no_scene")
# A user's own plan and mode, which policy values override.
own_settings=("[0] 1" "[1] 0 30" "$no_scene")

passed=0
failed=0
why=""      # what a failing check saw
seen=""     # what a passing check saw, when it has more to tell than its name
reported=""
results=$work/results    # the lines of each group, by its index in selected
queue=$work/queue        # the index of the next group to take
program_pid=""
watch_pid=""
watch_file=""
shown_ms=0      # how long the last watched window showed
shown_basis=""  # from when: "from its creation" (the program's own time stamp) or "as seen"

# The value of key=value in a line of the driver's answer.
field() { tr '\t' '\n' <<<"$1" | sed -n "s/^$2=//p" | head -n 1; }
# The control that has the keyboard focus, in the thread of the window that has the keyboard.
focused() { field "$(qv_driver foreground)" focus; }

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

# expect_exstyle <description> <bits> <what>: the window has those extended style bits.
expect_exstyle() {
    local exstyle
    exstyle=$(field "$1" exstyle)
    (((exstyle & $2) == $2)) && return 0
    why="extended style $exstyle of $(field "$1" class) is not $3 ($2)"
    return 1
}

expect_procs() {
    local count
    count=$(qv_driver procs quorvel.exe) || true
    [[ $count == "$1" ]] && return 0
    why="expected $1 quorvel.exe process(es), saw ${count:-no answer}"
    return 1
}

# wait_visible <target> <1|0> <seconds> <what>: waits until a window of the target shows (1), with
# its description in waited then, or until none shows (0); on failure why names what was awaited
# and the visible windows.
wait_visible() {
    if qv_wait_for "$3" "$4" qv_driver visible "$1" "$2" 1000; then
        waited=$(tail -n 1 <<<"$waited")
        return 0
    fi
    why+="; visible windows: $(visible_windows)"
    program_running || why+="; quorvel.exe has ended"
    return 1
}

# watch_window <class>: from now on the driver watches for a window of that class to show and go
# again (see watch_shown, watch_ends); waits until it listens. Ends an earlier watch. A driver that
# does not listen within 30 s (a wine process can stall at its start on a busy machine) is started
# once more.
watch_window() {
    local try
    for try in 1 2; do
        stop_watching
        rm -f "$watch_file"
        timeout 330 wine "$QV_DRIVER" watch "$1" 300000 >"$watch_file" 2>>"$QV_LOG" &
        watch_pid=$!
        qv_wait_for 30 "the driver to watch windows of class $1" grep -qx ready "$watch_file" && return 0
        echo "the driver did not watch windows of class $1 within 30 s (try $try)" >>"$QV_LOG"
    done
    return 1
}

watcher_ended() { ! kill -0 "$watch_pid" 2>/dev/null; }

stop_watching() {
    [[ -n $watch_pid ]] || return 0
    qv_end "$watch_pid"
    watch_pid=""
}

# The description of the watched window as it showed, once it has.
watched_window() { sed -n 's/^shown\t//p' "$watch_file" | grep .; }

# watch_shown <seconds> <what>: the watched window has shown, with its description in waited.
watch_shown() {
    qv_wait_for "$1" "$2" watched_window && return 0
    why+="; visible windows: $(visible_windows)"
    program_running || why+="; quorvel.exe has ended"
    return 1
}

# watch_ends <seconds> <what>: the watched window has shown and gone within that time; sets
# shown_ms to how long it showed (see the driver's watch) and shown_basis to from when.
watch_ends() {
    local answer
    if ! qv_wait_for "$1" "$2" watcher_ended; then
        stop_watching
        return 1
    fi
    stop_watching
    answer=$(tail -n 1 "$watch_file")
    shown_ms=$(sed -n 's/^shown for \([0-9]*\) ms.*/\1/p' <<<"$answer")
    shown_basis=${answer#shown for * ms }
    [[ -n $shown_ms ]] && return 0
    why="$2: $answer"
    return 1
}

# shown_between <min ms> <max ms> <what>: the last watched window showed for that long.
shown_between() {
    seen="$3 after $shown_ms ms $shown_basis"
    ((shown_ms >= $1 && shown_ms <= $2)) && return 0
    why="$3 after $shown_ms ms, expected $1 to $2 ms"
    return 1
}

# class "title" of each visible top-level window, for failure messages.
visible_windows() {
    local windows
    windows=$(qv_driver list | grep $'\tvisible=1\t' | sed 's/.*\tclass=\(.*\)\ttitle=\(.*\)/\1 "\2"/' | paste -sd ';' -)
    echo "${windows:-none}"
}

program_running() { [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; }

program_ended() { ! program_running; }

# The session's copy of the program, placed in $scratch when it is not there yet.
session_exe() {
    cmp -s "$exe" "$scratch/quorvel.exe" || cp "$exe" "$scratch/quorvel.exe"
    echo "$scratch/quorvel.exe"
}

# Starts the session's copy in $scratch, or in $start_in when it is set.
start_program() {
    local program
    program=$(session_exe)
    (cd "${start_in:-$scratch}" && exec wine "$program") >>"$program_log" 2>&1 &
    program_pid=$!
}

# expect_message_box <title> <text> <seconds>: a message box with that title shows that text.
expect_message_box() {
    local dialog text
    if ! qv_wait_for "$3" "a message box titled \"$1\"" qv_driver wait '#32770' "$1" 1000; then
        why+="; visible windows: $(visible_windows)"
        program_running || why+="; quorvel.exe has ended"
        return 1
    fi
    dialog=$waited
    text=$(qv_driver children "$dialog" | grep 'class=Static' | sed 's/.*\ttitle=//' | tr '\n' ' ')
    [[ $text == *"$2"* ]] && return 0
    why="message box text is \"$text\""
    return 1
}

# The program starts with its welcome box; once the box is clicked away, the welcome window shows
# (watched from before the click).
check_message_box() {
    start_program
    answer_welcome
}

# The welcome box shows its text; it is answered while the driver watches for the welcome window.
answer_welcome() {
    expect_message_box 'welcome!' '欢迎您使用Quorvel。。。' 120 && watch_window "$main_class" && qv_answer_welcome 0
}

# The rectangle of a window of the size $2 (WxH) centred in an area of the size $1 (WxH).
centred_rect() {
    local width=${2%x*} height=${2#*x} left top
    left=$(((${1%x*} - width) / 2))
    top=$(((${1#*x} - height) / 2))
    echo "$left,$top,$((left + width)),$((top + height))"
}

# The welcome window's size on a screen of the size $1 (WxH): 0.5537109375 of its width and
# 0.46484375 of its height (567 × 357 on 1024 × 768).
welcome_size() {
    awk -v w="${1%x*}" -v h="${1#*x}" 'BEGIN { printf "%dx%d", w * 0.5537109375 + 0.5, h * 0.46484375 + 0.5 }'
}

# expect_centred <description> <what>: the window is centred in the work area or on the screen.
# The virtual desktop's taskbar takes 20 pixels off the work area as soon as it appears, which can
# be just before or just after the program places its window: both placements are right.
expect_centred() {
    local rect size areas area screen
    rect=$(field "$1" rect)
    size=$(field "$1" size)
    areas=$(qv_driver workarea)
    area=$(centred_rect "$(field "$areas" size)" "$size")
    screen=$(centred_rect "$(field "$areas" screen)" "$size")
    [[ $rect == "$area" || $rect == "$screen" ]] && return 0
    why="$2 at $rect, expected $area (centred in the work area) or $screen (on the screen)"
    return 1
}

# The welcome window shows (within $1 seconds), centred; screenshot to $2 when given (it shows only
# for four seconds: on a busy machine the picture may come too late for it).
check_welcome_shown() {
    local description
    watch_shown "$1" "the welcome window (class $main_class) to show" || return 1
    description=$waited
    if [[ -n ${2:-} ]]; then qv_screenshot_settled "$out/$2"; fi
    expect_fields "$description" "size=$(welcome_size "$(field "$(qv_driver workarea)" screen)")" &&
        expect_centred "$description" "the welcome window"
}

# The welcome window hides about four seconds after it showed (the program's timer of 4000 ms
# starts just before the window shows), while the program runs on.
check_welcome_hides() {
    watch_ends 30 "the welcome window to show and hide" && shown_between 3000 9000 "hidden" && expect_procs 1
}

check_tray_icon() {
    local answer
    answer=$(qv_driver trayicon "$main" "$tray_id") && return 0
    why="no notification icon $tray_id of window $main_class ($answer)"
    return 1
}

# The shell loses our icon and starts again: once it has said so with "TaskbarCreated", the icon
# is back.
check_tray_after_shell_restart() {
    local answer
    answer=$(qv_driver trayremove "$main" "$tray_id") || { why="could not remove the icon: $answer"; return 1; }
    if qv_driver trayicon "$main" "$tray_id" >/dev/null; then
        why="the icon is still there after NIM_DELETE"
        return 1
    fi
    qv_driver broadcast TaskbarCreated >/dev/null || { why="could not broadcast TaskbarCreated"; return 1; }
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        qv_driver trayicon "$main" "$tray_id" >/dev/null && return 0
        sleep 0.5
    done
    why="no notification icon $tray_id of window $main_class after TaskbarCreated"
    return 1
}

# A right-button release on the icon pops the tray menu up; a click elsewhere closes it.
check_tray_menu() {
    qv_driver post "$main" 0x0401 0 0x0205 >/dev/null || { why="cannot post to $main_class"; return 1; }
    wait_visible 'class:#32768' 1 30 "the pop-up menu (class #32768)" || return 1
    qv_screenshot_settled "$out/e2e-traymenu.png"
    timeout 10 xdotool mousemove 5 5 click 1
    wait_visible 'class:#32768' 0 30 "the menu to close after a click outside it"
}

# A second start finds the first instance, wakes it and ends by itself; the welcome window shows
# again (watched from before the start).
check_second_instance() {
    local status=0
    watch_window "$main_class" || return 1
    (cd "$scratch" && exec timeout 120 wine "$(session_exe)") >>"$program_log" 2>&1 || status=$?
    if ((status == 124)); then
        why="the second quorvel.exe still ran after 120 s"
        return 1
    fi
    seen="exit code $status"
    expect_procs 1
}

# Log-off: wineboot ends the session and with it the program. --shutdown keeps wineboot from
# carrying on as at log-on, which would start the programs of the Run key again.
check_logoff() {
    local status=0
    timeout 120 wine wineboot --end-session --shutdown >>"$QV_LOG" 2>&1 || status=$?
    if ! qv_wait_for 60 "quorvel.exe to end with the session" program_ended; then
        why+=" (wineboot exit code $status)"
        return 1
    fi
    expect_procs 0
}

# The settings file: nine CRLF lines, a warning in code page 936, then the tags [0] to [7].
check_settings_saved() {
    local file=$scratch/qv10cfg line index=0 warning
    [[ -f $file ]] || { why="no qv10cfg in the working directory"; return 1; }
    warning=$(printf '%s\r' "$settings_warning" | iconv -f UTF-8 -t GBK)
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

# The settings file as the program writes it: the warning, then the default value lines, each
# replaced by the line given with the same tag.
settings_file() {
    local line given
    printf '%s' "$settings_warning" | iconv -f UTF-8 -t GBK
    printf '\r\n'
    for line in "${default_settings[@]}"; do
        for given in "$@"; do
            [[ ${given%% *} == "${line%% *}" ]] && line=$given
        done
        printf '%s\r\n' "$line"
    done
}

# After the session, the settings file is byte for byte the one of the lines given.
check_settings_file() {
    local file=$scratch/qv10cfg expected=$scratch/expected-qv10cfg
    settings_file "$@" >"$expected"
    [[ -f $file ]] || { why="no qv10cfg in $scratch"; return 1; }
    cmp -s "$file" "$expected" && return 0
    why="$file differs from $expected: $(diff <(cat -A "$expected") <(cat -A "$file") | grep '^[<>]' | head -n 6 | paste -sd ' ' -)"
    return 1
}

# The prefix's system directory, where a program started by the Run key at log-on runs.
system_directory() { echo "$WINEPREFIX/drive_c/windows/system32"; }

# The settings file in the user's application-data folder.
per_user_settings() { find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Quorvel/qv10cfg' | head -n 1; }

# WIN+X switches the scene picture off; its window goes.
check_scene_switched_off() {
    qv_driver wait TSOTForm - 5000 >/dev/null || { why="no scene window to switch off"; return 1; }
    timeout 10 xdotool key super+x
    qv_driver gone TSOTForm - 5000 >/dev/null && return 0
    why="the scene window stayed after WIN+X"
    return 1
}

# Started again, the program read the change: no scene window.
check_no_scene() {
    qv_driver gone TSOTForm - 3000 >/dev/null && return 0
    why="a scene window: the change was not read"
    return 1
}

# use_display <desktop|plain> <WxH>[@DPI]: a new X display of that size, where the prefix shows its
# windows in a virtual desktop of the same size or, plain, straight on the display with a
# compositor, at the display scale DPI (96 when not given). Keeps everything as it is when it is
# so already.
use_display() {
    [[ "$1 $2" == "$display_mode" ]] && return 0
    local size=${2%@*} dpi=96
    [[ $2 != *@* ]] || dpi=${2#*@}
    qv_stop_wine
    qv_stop_compositor
    qv_stop_xvfb
    qv_start_xvfb "$size" || return 1
    qv_set_desktop "$1" "$size" "$dpi"
    qv_start_wine
    if [[ $1 == plain ]]; then qv_start_compositor; fi
    display_mode="$1 $2"
}

# start_session <name> <desktop|plain> <WxH>[@DPI] [settings line...]: the program started on that
# display in the working directory $work/<name> (or <name> itself when it is a full path), with a
# settings file of the lines given when there are any; its welcome box clicked away, its welcome
# window seen to show and to hide. The program has read its settings file when the welcome box
# shows: the file is removed then, so that the one found after the session is the program's own save.
start_session() {
    local name=$1
    use_display "$2" "$3" || { why="no display $2 $3"; return 1; }
    shift 3
    scratch=$work/$name
    [[ $name == /* ]] && scratch=$name
    mkdir -p "$scratch"
    if (($#)); then settings_file "$@" >"$scratch/qv10cfg"; fi
    check_message_box || return 1
    rm -f "$scratch/qv10cfg"
    check_welcome_shown 60 && check_welcome_hides
}

# The line of the break settings with the background $1, the rest as by default.
background() { echo "[4] $1 FALSE TRUE 24 3 32 12 200 112"; }

# The checks, in groups. A group needs nothing from another: it runs in a session (or several) of
# its own, from its first check to its last, and leaves the program ended; so that groups can run
# side by side, each on a display and prefix of its own, the longest first.
# A check: name | when (any, or only while the program runs) | check and its arguments, as shell words.
checks_first=(
    "start: welcome message box|any|check_message_box"
    "start: welcome window centred|running|check_welcome_shown 60 e2e-welcome.png"
    "start: welcome window hides|running|check_welcome_hides"
    "tray icon|running|check_tray_icon"
    "tray icon back after the shell starts again|running|check_tray_after_shell_restart"
    "tray menu|running|check_tray_menu"
    "second instance ends|running|check_second_instance"
    "second instance: welcome window again|running|check_welcome_shown 60"
    "second instance: welcome window hides|running|check_welcome_hides"
    "corner notice from 最新提示...|running|check_corner_notice e2e-corner.png"
    "call: 最新提示... says breaks wait while the microphone is in use|running|microphone_in_use 1 && check_call_note 1 e2e-corner-call.png"
    "call: 最新提示... says nothing of it once the call ends|running|microphone_in_use 0 && check_call_note 0 e2e-corner-no-call.png"
    "settings pages 5 and 6 show the zoom of the notices|running|open_settings && show_settings_page 5 && show_settings_page 6"
    "centre reminder from the chime preview|running|check_centre_reminder e2e-centre.png"
    "log-off ends the program|running|check_logoff"
    "log-off saves the settings|any|check_settings_saved"
    'log-off saves the default settings byte for byte|any|check_settings_file "${zoomed_fonts[@]}"'
)

checks_portable=(
    # A portable copy: by double-click in its folder, then as the Run key starts it at log-on (in the
    # system directory), then by double-click again with a look-alike of Notepad beside it.
    "portable copy: starts by double-click in its folder|any|start_session portable desktop 1024x768"
    "portable copy: WIN+X switches the scene off|running|check_scene_switched_off"
    "portable copy: log-off ends the program|running|check_logoff"
    'portable copy: starts again in the system directory|any|start_in=$(system_directory) start_session portable desktop 1024x768'
    "portable copy: the change is read|running|check_no_scene"
    "portable copy: log-off ends the program again|running|check_logoff"
    "portable copy: one qv10cfg, beside the executable|any|check_one_settings_file"
    'portable copy: starts by double-click beside a look-alike notepad.exe|any|plant_lookalike "$scratch/notepad.exe" && start_session portable desktop 1024x768'
    "portable copy: WIN+Z starts the system's Notepad, not the look-alike|running|check_notepad_hotkey"
    "portable copy: log-off ends the program at last|running|check_logoff"
    "portable copy: still one qv10cfg, beside the executable|any|check_one_settings_file"
)

checks_installer=(
    "packages: the zip holds exactly quorvel.exe and 使用说明.txt|any|check_zip_contents"
    "packages: the zip and the installer hold the executable tested|any|check_packaged_executables"
    "packages: signed exactly when package.sh was given a certificate|any|check_signatures"
    "packages: the installer's file table has the version, its summary code page 936 and language 2052|any|check_msi_tables"
    "packages: the winget manifests name the installer's hash and product code|any|check_winget_manifests"
    "packages: the administrative template is well-formed|any|check_policy_template"
    "installer: msiexec /i /qn installs for all users|any|check_msi_install"
    "installer: msiexec /i /qn writes the machine's autostart value, quoted|any|check_msi_autostart_value"
    'installer: the shortcut starts the installed program, under a policy|any|set_policy BreakPlan=4 BreakMode=3 AutoStart=1 LockSettings=1 && start_installed_program "${own_settings[@]}"'
    "policy: autostart shows the policy's, greyed|running|open_settings && check_policy_autostart_locked"
    "policy: the plan shows the policy's, greyed|running|check_policy_plan_locked"
    "policy: the mode shows the policy's, greyed|running|check_policy_mode_locked"
    "policy: a policy change announced reaches the open window|running|check_policy_change"
    "installer: log-off ends the installed program|running|check_logoff"
    'installer: the settings file keeps the user'"'"'s own plan and mode|any|remove_policy; check_installed_settings_saved "${own_settings[@]:0:2}"'
    "installer: at log-on the Run value starts it, not a planted C:\\Program.exe|any|check_logon_start"
    "installer: a higher version replaces it, one entry remains|any|check_msi_upgrade"
    "installer: msiexec /x /qn removes it and its autostart, keeps the user's files|any|check_msi_uninstall"
    "installer: AUTOSTART=0 installs it without the autostart value|any|check_msi_without_autostart"
)

checks_settings_window=(
    'settings window: program starts without the scene|any|start_session settings desktop 1024x768 "$no_scene"'
    "keyboard: the scene picture and a notice leave it with the user's window|running|check_keyboard_stays"
    "keyboard: the built-in screensaver takes it and gives it back|running|check_screensaver_keyboard"
    "settings window: opens from the tray menu on page 7|running|check_settings_opens"
    "settings window: page 0|running|check_settings_page 0"
    "settings window: page 1|running|check_settings_page 1"
    "settings window: page 2|running|check_settings_page 2"
    "settings window: page 4|running|check_settings_page 4"
    "settings window: page 5|running|check_settings_page 5"
    "settings window: page 6|running|check_settings_page 6"
    "countdown preview at design size|running|check_countdown_preview 设计尺寸 0 496x330 e2e-countdown-design.png"
    "demonstration break closes by itself|running|check_demo_break"
    "keyboard: a demonstration break takes it and gives it back|running|check_demo_break_keyboard"
    "statistics window from the tray menu|running|check_statistics e2e-stats.png"
    "pop-up notice from WIN+K|running|check_pop_notice e2e-popup.png"
    "settings window: log-off ends the program|running|check_logoff"
)

checks_keyboard=(
    # Force mode, its "禁用键盘" switched on in the settings window (the switch is not stored).
    'keyboard session: program starts in force mode|any|start_session keyboard desktop 1024x768 "[1] 3 30" "$no_scene"'
    "keyboard: the countdown leaves it where it is, the break gives it to the user's window|running|check_countdown_keyboard"
    "force mode: 禁用键盘 holds the keys typed during the break, typing works after it|running|check_force_mode_holds_keys"
    "keyboard session: log-off ends the program|running|check_logoff"
)

checks_statistics=(
    # The children's plan and the free mode; a day file of the 400 days before today.
    "statistics: program starts with a prepared day file|any|start_stats_session"
    "statistics: 立即休息 ended by 不再提醒 counts in the day file|running|check_real_break_ended 20"
    "statistics: the strip shows the day with one break|running|check_stats_strip"
    "statistics: a tooltip tells what the pointer is over|running|check_strip_hint"
    "statistics: 每日记录... shows the 30-day chart|running|check_day_chart"
    "statistics: log-off ends the program|running|check_logoff"
    "statistics: the day file keeps 400 days up to today|any|check_days_kept"
)

checks_zoom=(
    # (1920 + 1080) / 2 / 700 − 1 = 114 %, which the zoom slider's range caps at 100 %: twice the size.
    'zoom on 1920 × 1080: program starts|any|start_session zoom desktop 1920x1080 "$no_scene"'
    "zoom on 1920 × 1080: countdown preview|running|open_settings && check_countdown_preview 自动调节 100 992x660 e2e-countdown-zoom-1920.png"
    "zoom on 1920 × 1080: log-off ends the program|running|check_logoff"
)

checks_scale150=(
    # 150 %: Wine gives every program the scale of LogPixels and scales no window itself. The
    # screen counts as 1280 × 720 for the zoom: (1280 + 720) / 2 / 700 − 1 = 43 %. The welcome
    # window follows the screen and keeps its size at 100 %.
    'scale 150 %: program starts on 1920 × 1080|any|start_session scale150 desktop 1920x1080@144 "$no_scene" && use_scale 150'
    "scale 150 %: settings window opens on page 7|running|check_settings_opens"
    "scale 150 %: settings window: page 0|running|check_settings_page 0"
    "scale 150 %: settings window: page 1|running|check_settings_page 1"
    "scale 150 %: settings window: page 2|running|check_settings_page 2"
    "scale 150 %: settings window: page 4|running|check_settings_page 4"
    "scale 150 %: settings window: page 5|running|check_settings_page 5"
    "scale 150 %: settings window: page 6|running|check_settings_page 6"
    "scale 150 %: countdown preview zoomed|running|check_countdown_preview 自动调节 43 1061x704 e2e-countdown-zoom-150.png"
    "scale 150 %: countdown preview at design size|running|check_countdown_preview 设计尺寸 0 742x492 e2e-countdown-design-150.png"
    "scale 150 %: 立即休息 opens the break window|running|check_break_now e2e-break-bg0-150.png opaque"
    "scale 150 %: statistics window|running|check_statistics e2e-stats-150.png"
    "scale 150 %: pop-up notice from WIN+K|running|check_pop_notice e2e-popup-150.png"
    "scale 150 %: log-off ends the program|running|check_logoff && use_scale 100"
)

# scale_shots <percent> <dpi> <zoom> <zoomed WxH> <design WxH>: the group scale_shots_<percent>,
# which tests/e2e/scale-shots.sh runs: every window of the program on 1920 × 1080 at that display
# scale, each with a screenshot whose name ends in -<percent> (the countdown zoomed for the screen to
# <zoom> % and <zoomed WxH>, or <design WxH> at design size), then the settings pages that a
# policy locks.
scale_shots() {
    local p=$1 name="scale shots $1 %"
    declare -ga "checks_scale_shots_$p"
    local -n list=checks_scale_shots_$p
    list=(
        "$name: program starts|any|start_session scale_shots_$p desktop 1920x1080@$2 \"\$no_scene\" '[0] 0' '[1] 0 30' && use_scale $p -$p"
        "$name: settings window opens on page 7|running|check_settings_opens"
    )
    local page
    for page in 0 1 2 4 5 6; do list+=("$name: settings window: page $page|running|check_settings_page $page"); done
    list+=(
        "$name: countdown preview zoomed|running|check_countdown_preview 自动调节 $3 $4 e2e-countdown-zoom-$p.png"
        "$name: countdown preview at design size|running|check_countdown_preview 设计尺寸 0 $5 e2e-countdown-design-$p.png"
        "$name: 立即休息 ended by 不再提醒|running|check_real_break_ended 20 e2e-break-$p.png"
        "$name: the statistics window's strip|running|check_stats_strip"
        "$name: the strip's tooltip|running|check_strip_hint"
        "$name: the 30-day chart|running|check_day_chart"
        "$name: pop-up notice from WIN+K|running|check_pop_notice e2e-popup-$p.png"
        "$name: log-off ends the program|running|check_logoff"
        "$name: program starts under a policy|any|set_policy BreakPlan=4 BreakMode=3 AutoStart=1 LockSettings=1 && start_session scale_shots_policy_$p desktop 1920x1080@$2 \"\$no_scene\" && use_scale $p -policy-$p"
        "$name: policy: settings window opens on page 7|running|check_settings_opens"
        "$name: policy: settings window: page 0|running|check_settings_page 0"
        "$name: policy: settings window: page 1|running|check_settings_page 1"
        "$name: policy: log-off ends the program|running|check_logoff; remove_policy && use_scale 100"
    )
}

checks_break_backgrounds=(
    'break background 0: program starts|any|start_session break0 plain 1024x768 "$no_scene"'
    "break background 0: 立即休息 opens the break window|running|check_break_now e2e-break-bg0.png"
    "break background 0: log-off ends the program|running|check_logoff"
    'break background 2: program starts|any|start_session break2 plain 1024x768 "$(background 2)" "$no_scene"'
    "break background 2: 立即休息 opens the break window|running|check_break_now e2e-break-bg2.png"
    "break background 2: log-off ends the program|running|check_logoff"
    'break background 8: program starts|any|start_session break8 plain 1024x768 "$(background 8)" "$no_scene"'
    "break background 8: 立即休息 opens the break window|running|check_break_now e2e-break-bg8.png"
    "break background 8: log-off ends the program|running|check_logoff"
)

checks_changed_settings=(
    'changed settings: program starts with them|any|start_session changed plain 1024x768 "${changed_settings[@]}"'
    "changed settings: 立即休息 opens the break window on background 9|running|check_break_now e2e-break-bg9.png"
    "changed settings: log-off ends the program|running|check_logoff"
    'changed settings: log-off saves them byte for byte|any|check_settings_file "${changed_settings[@]}"'
)

checks_two_monitors=(
    # Two Xvfb screens joined by Xinerama: Wine reports two monitors, but both at 0,0.
    'two monitors: program starts|any|start_session monitors plain 1024x768,800x600 "$no_scene"'
    "two monitors: Wine reports them|running|check_two_monitors"
    "two monitors: 立即休息 shades the other monitor|running|check_break_shades_monitors e2e-break-two-monitors.png"
    "two monitors: log-off ends the program|running|check_logoff"
)

# run_check <check>: runs it, prints PASS or FAIL with its name, and notes a failure in group_failed.
run_check() {
    local name when command
    IFS='|' read -r name when command <<<"$1"
    why=""
    seen=""
    if [[ $when == running ]] && ! program_running; then
        why="quorvel.exe is not running"
    elif eval "$command"; then
        echo "PASS $name${seen:+: $seen}"
        return
    fi
    echo "FAIL $name: ${why:-no reason recorded}"
    group_failed=1
}

# The groups, the longest first: name (its checks are checks_<name>) | the display it starts on, as
# use_display takes it.
groups=(
    "keyboard|desktop 1024x768"
    "scale150|desktop 1920x1080@144"
    "settings_window|desktop 1024x768"
    "break_backgrounds|plain 1024x768"
    "first|desktop 1024x768"
    "installer|desktop 1024x768"
    "portable|desktop 1024x768"
    "statistics|desktop 1024x768"
    "changed_settings|plain 1024x768"
    "two_monitors|plain 1024x768,800x600"
    "zoom|desktop 1920x1080"
)

# Only tests/e2e/scale-shots.sh asks for these (QV_E2E_SCALE_SHOTS=1); the suite keeps the 150 %
# session above. (1920 + 1080) / 2 / 700 − 1 = 114 % caps at 100; at 200 % the screen counts as
# 960 × 540: 7 %.
if [[ -n ${QV_E2E_SCALE_SHOTS:-} ]]; then
    scale_shots 100 96 100 992x660 496x330
    scale_shots 150 144 43 1061x704 742x492
    scale_shots 200 192 7 1055x699 986x653
    groups+=("scale_shots_100|desktop 1920x1080@96" "scale_shots_150|desktop 1920x1080@144" "scale_shots_200|desktop 1920x1080@192")
fi

# Whether the group $1 has a check whose name matches QV_E2E_ONLY (every group has without it).
group_selected() {
    local -n group_checks=checks_$1
    local check
    [[ -n ${QV_E2E_ONLY:-} ]] || return 0
    for check in "${group_checks[@]}"; do
        [[ ${check%%|*} =~ $QV_E2E_ONLY ]] && return 0
    done
    return 1
}

# run_group <name> <display mode> <size>: the checks of the group, one after the other, from that
# display on, at the scale of 100 % until a check sets another, in the working directory
# $work/<name> unless a session names another. A group that failed may leave programs running:
# they end with the prefix's server, started anew for the next group.
run_group() {
    local -n group_checks=checks_$1
    local check group_failed=""
    scratch=$work/$1
    mkdir -p "$scratch"
    use_scale 100
    if ! use_display "$2" "$3"; then
        echo "FAIL ${1//_/ }: no display $2 $3 (see $QV_LOG)"
        return
    fi
    for check in "${group_checks[@]}"; do
        run_check "$check"
    done
    [[ -z $group_failed ]] && return 0
    if program_running; then kill "$program_pid" 2>/dev/null || true; fi
    stop_watching
    qv_stop_wine
    qv_start_wine
}

# Runs the lines given while no other lane prints or takes a group (the lock is on the queue).
locked() {
    {
        flock 9
        "$@"
    } 9<"$queue"
}

# The index in selected of the next group that no lane has taken; fails when none is left.
take_group() {
    local next
    next=$(<"$queue")
    echo $((next + 1)) >"$queue"
    ((next < ${#selected[@]})) && echo "$next"
}

stop_lane() {
    if program_running; then kill "$program_pid" 2>/dev/null || true; fi
    stop_watching
    qv_stop_wine
    qv_stop_compositor
    qv_stop_xvfb
}

# run_lane <number>: a display and prefix of its own, where the lane runs group after group as it
# takes them. Each group's lines go to $results/<index>, printed whole when the group is done.
run_lane() {
    local lane=$1 index started name display
    export QV_LOG=$work/lane$1/wine.log
    program_log=$work/lane$1/quorvel.log
    watch_file=$work/lane$1/watch.txt
    mkdir -p "$work/lane$1"
    trap stop_lane EXIT
    trap 'exit 130' INT TERM
    qv_start_xvfb
    locked echo "  lane $lane: creating its Wine prefix on display $DISPLAY (log: $QV_LOG)"
    qv_make_prefix "$build/wineprefix-e2e$lane"
    qv_start_wine
    while index=$(locked take_group); do
        IFS='|' read -r name display <<<"${selected[index]}"
        started=$SECONDS
        run_group "$name" $display >"$results/$index" 2>>"$QV_LOG"
        echo "  (${name//_/ }: $((SECONDS - started)) s on lane $lane)" >>"$results/$index"
        touch "$results/$index.done"
        locked cat "$results/$index"
    done
}

report() {
    reported=1
    echo "e2e time: $SECONDS s"
    echo "E2E: $passed passed, $failed failed"
    ((failed == 0))
}

# Ends the lanes that still run (the suite was interrupted), and fails when the count was not made.
stop_everything() {
    qv_end "${lane_pids[@]}"
    if [[ -z $reported ]]; then
        echo "FAIL environment: the suite stopped early"
        failed=$((failed + 1))
        report || true
    fi
}

# Counts the PASS and FAIL lines of the groups; a group that a lane took but did not finish fails,
# after the lines it had.
count_results() {
    local index name
    for index in "${!selected[@]}"; do
        [[ ! -f $results/$index || -f $results/$index.done ]] && continue
        name=${selected[index]%%|*}
        echo "FAIL ${name//_/ }: its lane stopped during the group (see $work/lane*/wine.log)" >>"$results/$index"
        cat "$results/$index"
    done
    passed=$(cat "$results"/* | grep -c '^PASS ') || true
    failed=$(cat "$results"/* | grep -c '^FAIL ') || true
}

for file in "$exe" "$QV_DRIVER"; do
    if [[ ! -f $file ]]; then
        echo "FAIL build: $file does not exist"
        failed=1
        report || exit 1
    fi
done

selected=()
for group in "${groups[@]}"; do
    if group_selected "${group%%|*}"; then selected+=("$group"); fi
done
if ((${#selected[@]} == 0)); then
    echo "FAIL filter: no check's name matches QV_E2E_ONLY=$QV_E2E_ONLY"
    failed=1
    report || exit 1
fi

rm -rf "$work" "$out"/e2e-*.png
mkdir -p "$results" "$out"
echo 0 >"$queue"
lane_pids=()
trap stop_everything EXIT
trap 'exit 130' INT TERM
lanes=${QV_E2E_LANES:-2}
((lanes <= ${#selected[@]})) || lanes=${#selected[@]}
for ((lane = 1; lane <= lanes; lane++)); do
    run_lane "$lane" &
    lane_pids+=($!)
done
for lane in "${!lane_pids[@]}"; do
    if ! wait "${lane_pids[lane]}"; then
        echo "FAIL environment: lane $((lane + 1)) stopped (see $work/lane$((lane + 1))/wine.log)" | tee "$results/lane$((lane + 1))"
    fi
done
lane_pids=()
count_results
report
