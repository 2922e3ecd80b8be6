# Sourced by run-e2e.sh: checks of the statistics window and the three notice windows (pop-up,
# corner, centre), reached as a user reaches them. A notice is watched from before it opens, and
# how long it stayed is counted from the moment the program made it. They use the suite's globals
# and helpers (why, seen, main, out, settings, wait_visible, watch_window, ...).

stats=class:TfrmStat
stats_client=(626 519)          # the designed client size; the window may grow below it
pop_notice=TfrmPopHint
corner_notice=TfrmHintSmallWindow
centre_reminder=TfrmRemindWindowCenter
topmost_tool=0x88               # WS_EX_TOPMOST | WS_EX_TOOLWINDOW: on top, without a taskbar button
# The corner notice's height without notes, and its bottom right corner, as check_corner_notice saw it.
corner_height=""
corner_end=""
# A desktop program's entry in the consent store of the microphone, as Windows keeps it per user.
microphone_entry='HKCU\Software\Microsoft\Windows\CurrentVersion\CapabilityAccessManager\ConsentStore\microphone\NonPackaged\C:#Program Files#Meeting#meeting.exe'

# Whether the keyboard focus is in the window $1 or one of its controls.
focus_in() {
    local focus
    focus=$(focused) || return 1
    [[ $focus != 0x0 ]] && { qv_driver info "$1"; qv_driver children "$1"; } | grep -q "^hwnd=$focus"$'\t'
}

# The tray menu's "统    计..." opens the statistics window, centred, with at least its designed
# client size and the keyboard; Esc closes it. The screen goes to out/$1.
check_statistics() {
    local description client
    click_menu_item '统    计...' || return 1
    wait_visible "$stats" 1 30 "the statistics window" || return 1
    description=$waited
    qv_screenshot_settled "$out/$1"
    client=$(field "$description" client)
    if ((${client%x*} < stats_client[0] || ${client#*x} < stats_client[1])); then
        why="client size $client, expected at least ${stats_client[0]}x${stats_client[1]}"
        return 1
    fi
    expect_centred "$description" "the statistics window" || return 1
    qv_wait_for 30 "the keyboard in the statistics window" focus_in "$stats" || return 1
    timeout 10 xdotool key Escape
    wait_visible "$stats" 0 30 "the statistics window to close on Esc" || return 1
    seen="client $client at $(field "$description" rect), closed on Esc"
}

# WIN+K switches the idle screensaver off and says so in the pop-up notice at 138,90 (a 96-DPI place,
# grown with the display scale), which goes after 3 seconds. Its timer starts with the form, before
# its window is made, which can take most of a second on a busy machine: the window may stay that
# much less. The watching driver may see it go up to a second late. The screen goes to out/$1.
check_pop_notice() {
    local description rect place
    place="$(scaled 138),$(scaled 90)"
    watch_window "$pop_notice" || return 1
    timeout 10 xdotool key super+k
    watch_shown 30 "the pop-up notice to show" || return 1
    description=$waited
    qv_screenshot "$out/$1"
    rect=$(field "$description" rect)
    expect_fields "$description" "title=Quorvel软件提示" || return 1
    expect_exstyle "$description" $topmost_tool "a top-most tool window" || return 1
    [[ $rect == "$place",* ]] || { why="the pop-up notice at $rect, expected at $place"; return 1; }
    watch_ends 30 "the pop-up notice to go by itself" && shown_between 1000 4000 "gone" || return 1
    seen="at $rect, $seen"
}

# The tray menu's "最新提示..." opens the corner notice in the bottom right corner of the work
# area; it goes after 10 seconds (on Windows plus the 2.5 seconds it takes to roll out, which Wine
# does not animate). A program started before the virtual desktop's taskbar showed keeps seeing the
# whole screen as its work area: the screen's corner is right too. The screen goes to out/$1.
check_corner_notice() {
    local description rect areas corner plain
    watch_window "$corner_notice" || return 1
    click_menu_item '最新提示...' || return 1
    watch_shown 30 "the corner notice to show" || return 1
    description=$waited
    qv_screenshot_settled "$out/$1"
    rect=$(field "$description" rect)
    plain=(${rect//,/ })
    corner_height=$((plain[3] - plain[1]))
    corner_end=${rect#*,*,}
    expect_exstyle "$description" $topmost_tool "a top-most tool window" || return 1
    corner=${rect#*,*,}
    areas=$(qv_driver workarea)
    if [[ $corner != "$(cut -d, -f3,4 <<<"$(field "$areas" rect)")" && $corner != "$(field "$areas" screen | tr x ,)" ]]; then
        why="the corner notice at $rect, expected its bottom right corner at that of the work area ($areas)"
        return 1
    fi
    watch_ends 60 "the corner notice to go by itself" && shown_between 9000 14000 "gone" || return 1
    seen="at $rect, $seen"
}

# microphone_in_use <0|1>: the program of $microphone_entry has started using the microphone and not
# stopped (1), or has stopped (0): its times written with `wine reg add`, as Windows writes them.
microphone_in_use() {
    local stop=133500001000000000
    (($1)) && stop=0
    if ! wine reg add "$microphone_entry" /v LastUsedTimeStart /t REG_QWORD /d 133500000000000000 /f >>"$QV_LOG" 2>&1 ||
        ! wine reg add "$microphone_entry" /v LastUsedTimeStop /t REG_QWORD /d "$stop" /f >>"$QV_LOG" 2>&1; then
        why="wine reg add $microphone_entry failed"
        return 1
    fi
}

# check_call_note <1|0> <screenshot>: "最新提示..." opens the corner notice, which says below the next
# break's time that breaks will wait for the call (1): it is taller than without its notes, and stays
# in its corner; or it says nothing of a call (0) and has its plain height. It goes by itself. The
# screen goes to out/$2.
check_call_note() {
    local description size rect height
    [[ -n $corner_height ]] || { why="no plain corner notice seen to compare with"; return 1; }
    watch_window "$corner_notice" || return 1
    click_menu_item '最新提示...' || return 1
    watch_shown 30 "the corner notice to show" || return 1
    # As it is now, after it made room for its notes; it goes after 10 seconds.
    description=$(qv_driver info "class:$corner_notice") || description=$waited
    size=$(field "$description" size)
    rect=$(field "$description" rect)
    height=$(($(cut -d, -f4 <<<"$rect") - $(cut -d, -f2 <<<"$rect")))
    qv_screenshot_settled "$out/$2"
    if (($1)) && ((height <= corner_height)); then
        why="the corner notice is $size at $rect, no taller than without a call ($corner_height): no note of the call"
        return 1
    fi
    if ! (($1)) && ((height != corner_height)); then
        why="the corner notice is $size at $rect, expected its plain height $corner_height: it still has notes"
        return 1
    fi
    if [[ ${rect#*,*,} != "$corner_end" ]]; then
        why="the corner notice at $rect, expected its bottom right corner at $corner_end"
        return 1
    fi
    watch_ends 60 "the corner notice to go by itself" || return 1
    seen="$size at $rect"
}

# The chime preview on the settings page 6 ("预览") opens the centre reminder, centred, which
# closes itself after 6 seconds (plus half a second of opening animation on Windows). The screen
# goes to out/$1.
check_centre_reminder() {
    local description
    qv_driver visible "$settings" 1 0 >/dev/null || open_settings || return 1
    show_settings_page 6 || return 1
    watch_window "$centre_reminder" || return 1
    click_window "$(settings_control Button 预览)" || return 1
    watch_shown 30 "the centre reminder to show" || return 1
    description=$waited
    qv_screenshot_settled "$out/$1"
    expect_centred "$description" "the centre reminder" || return 1
    expect_exstyle "$description" $topmost_tool "a top-most tool window" || return 1
    watch_ends 60 "the centre reminder to close by itself" && shown_between 5000 10000 "closed" || return 1
    seen="at $(field "$description" rect), $seen"
}
