# Sourced by run-e2e.sh: checks of the settings window, the countdown window and the break window,
# reached through the tray menu and the settings window as a user reaches them. They use the
# suite's globals (why, main, out, program_running, field, expect_fields, ...).

settings=class:TfrmSetup
countdown=class:TfrmBreakHint
break_window=class:TTWForm
menu_point=(600 400)             # where the tray menu opens: it fits on the screen below and right
settings_client=645x447
shot_suffix=""                   # after the name of a screenshot: the display scale, when not 100 %
# The pages of the settings window that have a tab, in the order of the tabs: page 3 has none.
settings_pages=(0 1 2 4 5 6 7)
settings_captions=(基本设置 休息模式 屏保与电源 定时提醒 休息主界面 倒计时提醒界面 正点报时界面 综合/其它)
# The fade-in rises from alpha 1 in steps of 37 − 12 (the smoothness setting) and stops at the
# first value above 200 − 25 (the opacity setting less a step).
faded_alpha=176
faded_at=0                       # when the break window's fade-in ended, in ms

# use_scale <percent>: the settings window's client area and the screenshots' names at that display
# scale (100 or 150): the design's 645 × 447 scaled, halves to even.
use_scale() {
    case $1 in
        100) settings_client=645x447 shot_suffix="" ;;
        150) settings_client=968x670 shot_suffix=-150 ;;
        *) why="no scale $1 %"; return 1 ;;
    esac
}

# The handle of the first visible window of the class $1 in the settings window, of the title $2
# when given. The driver lists the controls in the order the program made them: of two alike
# controls on a page, the upper one comes first.
settings_control() {
    qv_driver children "$settings" | awk -F'\t' -v class="class=$1" -v title="title=${2:-}" '
        /\tvisible=1\t/ && $(NF - 1) == class && (title == "title=" || $NF == title) {
            sub("hwnd=", "", $1)
            print $1
            exit
        }'
}

# A real click in the middle of the window $1.
click_window() {
    local rect left top right bottom
    rect=$(field "$(qv_driver info "$1")" rect)
    IFS=, read -r left top right bottom <<<"$rect"
    [[ -n $bottom ]] || { why="no rectangle for window \"$1\""; return 1; }
    timeout 10 xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
}

# Pops the tray menu up and clicks its item with the text $1.
click_menu_item() {
    local point
    timeout 10 xdotool mousemove "${menu_point[@]}"
    qv_driver post "$main" 0x0401 0 0x0205 >/dev/null || { why="cannot post to $main"; return 1; }
    qv_driver visible 'class:#32768' 1 5000 >/dev/null || { why="no tray menu within 5 s"; return 1; }
    if ! point=$(qv_driver menuitem "$1"); then
        why="tray menu item \"$1\": $point"
        return 1
    fi
    timeout 10 xdotool mousemove $point click 1
}

open_settings() {
    click_menu_item '设    置...' || return 1
    qv_driver visible "$settings" 1 5000 >/dev/null && return 0
    why="no settings window within 5 s; visible windows: $(visible_windows)"
    return 1
}

current_tab() { qv_driver send "$1" 0x130B 0 0 | cut -d' ' -f2; }    # TCM_GETCURSEL

# Walks the settings window to the page $1 with the keyboard: a click on the first tab of the top
# row gives the tab control the focus, then Left and Right move along the tabs. (Once the keys have
# moved it, Wine's tab control takes a click on a tab for the focus only, so the walk starts from
# wherever the click left it.)
show_settings_page() {
    local tabs rect current wanted key tries
    tabs=$(settings_control SysTabControl32)
    [[ -n $tabs ]] || { why="no tab control in the settings window"; return 1; }
    rect=$(field "$(qv_driver info "$tabs")" rect)
    timeout 10 xdotool mousemove $((${rect%%,*} + 10)) $(($(cut -d, -f2 <<<"$rect") + 10)) click 1
    sleep 0.3
    current=$(current_tab "$tabs")
    for wanted in "${!settings_pages[@]}"; do
        [[ ${settings_pages[wanted]} == "$1" ]] && break
    done
    key=Right
    ((current < wanted)) || key=Left
    for ((tries = 0; current != wanted && tries < 20; tries++)); do
        timeout 10 xdotool key "$key"
        sleep 0.2
        current=$(current_tab "$tabs")
    done
    ((current == wanted)) && return 0
    why="the keys left the settings window on tab $current, not on tab $wanted (page $1)"
    return 1
}

# The settings window shows, centred on the screen, the page $1, with its tab selected; the screen
# goes to out/e2e-settings-page$1.png.
check_settings_window() {
    local description screen page
    sleep 0.3
    qv_screenshot "$out/e2e-settings-page$1$shot_suffix.png"
    description=$(qv_driver info "$settings")
    screen=$(field "$(qv_driver workarea)" screen)
    expect_fields "$description" visible=1 "client=$settings_client" \
        "rect=$(centred_rect "$screen" "$(field "$description" size)")" || return 1
    # The visible page is the first visible container, before the group boxes on it.
    page=$(field "$(qv_driver children "$settings" | grep $'\tvisible=1\t.*\tclass=QuorvelContainer\t' | head -n 1)" title)
    if [[ $page != "${settings_captions[$1]}" ]]; then
        why="page \"$page\" shows, expected \"${settings_captions[$1]}\""
        return 1
    fi
    seen="page \"$page\", window at $(field "$description" rect)"
}

# The tray menu's "设    置..." opens the settings window on page 7.
check_settings_opens() {
    open_settings && check_settings_window 7
}

check_settings_page() {
    show_settings_page "$1" && check_settings_window "$1"
}

# check_countdown_preview <zoom choice> <slider position> <WxH> <screenshot>: page 5 with the zoom
# choice made puts the zoom slider where given; its "点击预览" shows the countdown demonstration
# of that size, centred on the screen, which closes by itself.
check_countdown_preview() {
    local combo slider position answer description screen
    show_settings_page 5 || return 1
    combo=$(settings_control ComboBox 自动调节)
    [[ -n $combo ]] || { why="no zoom choice reading 自动调节 on page 5"; return 1; }
    answer=$(qv_driver select "$combo" "$1") || { why="choosing $1: $answer"; return 1; }
    slider=$(settings_control ScrollBar)
    position=$(qv_driver send "$slider" 0xE1 0 0 | cut -d' ' -f2)    # SBM_GETPOS
    if [[ $position != "$2" ]]; then
        why="the zoom slider is at $position after choosing $1, expected $2"
        return 1
    fi
    click_window "$(settings_control Button 点击预览)" || return 1
    if ! qv_driver visible "$countdown" 1 5000 >/dev/null; then
        why="no countdown window within 5 s; visible windows: $(visible_windows)"
        return 1
    fi
    description=$(qv_driver info "$countdown")    # before the demonstration's three seconds run out
    sleep 0.5
    qv_screenshot "$out/$4"
    screen=$(field "$(qv_driver workarea)" screen)
    expect_fields "$description" visible=1 "size=$3" "rect=$(centred_rect "$screen" "$3")" || return 1
    if ! qv_driver visible "$countdown" 0 10000 >/dev/null; then
        why="the countdown demonstration still showed 10 s after it opened"
        return 1
    fi
    seen="zoom slider at $position, countdown window at $(field "$description" rect), closed by itself"
}

# The break window shows over the whole screen, top-most and layered, and fades in; sets faded_at.
check_break_fades_in() {
    local description screen exstyle started answer
    if ! qv_driver visible "$break_window" 1 5000 >/dev/null; then
        why="no break window within 5 s; visible windows: $(visible_windows)"
        return 1
    fi
    description=$(qv_driver info "$break_window")
    screen=$(field "$(qv_driver workarea)" screen)
    expect_fields "$description" visible=1 "rect=0,0,${screen/x/,}" || return 1
    exstyle=$(field "$description" exstyle)
    if (((exstyle & 0x80008) != 0x80008)); then
        why="extended style $exstyle lacks WS_EX_TOPMOST or WS_EX_LAYERED"
        return 1
    fi
    started=$(now_ms)
    answer=$(qv_driver fade "$break_window" 10000) || { why="the fade-in: $answer"; return 1; }
    faded_at=$((started + $(sed -n 's/.* after \([0-9]*\) ms$/\1/p' <<<"$answer")))
    if [[ $answer != "alpha=$faded_alpha "* ]]; then
        why="faded in to $answer, expected alpha=$faded_alpha"
        return 1
    fi
    seen="break window at $(field "$description" rect), extended style $exstyle, ${answer%% *}"
}

# Page 4's "点击预览" shows a demonstration break, which closes by itself about three seconds
# after its fade-in while the program runs on.
check_demo_break() {
    local elapsed
    show_settings_page 4 || return 1
    click_window "$(settings_control Button 点击预览)" || return 1
    check_break_fades_in || return 1
    if ! qv_driver gone "${break_window#class:}" - 15000 >/dev/null; then
        why="the demonstration break still there 15 s after its fade-in"
        return 1
    fi
    elapsed=$(($(now_ms) - faded_at))
    seen+=", closed $elapsed ms after its fade-in"
    if ((elapsed < 2000 || elapsed > 10000)); then
        why="closed $elapsed ms after its fade-in, expected 2000 to 10000"
        return 1
    fi
    sleep 1
    program_running || { why="quorvel.exe ended with the demonstration"; return 1; }
    qv_driver visible "$settings" 1 1000 >/dev/null && return 0
    why="the settings window went away with the demonstration"
    return 1
}

# The demonstration break takes the keyboard from the settings window and, when it has closed by
# itself, gives it back, the focus on the button that started it.
check_demo_break_keyboard() {
    show_settings_page 4 || return 1
    expect_foreground TfrmSetup SysTabControl32 3000 || { why="before the break: $why"; return 1; }
    click_window "$(settings_control Button 点击预览)" || return 1
    expect_foreground TTWForm TTWForm 5000 || { why="while the break shows: $why"; return 1; }
    qv_driver gone "${break_window#class:}" - 15000 >/dev/null || { why="the break did not close by itself"; return 1; }
    expect_foreground TfrmSetup Button 3000 || { why="after the break: $why"; return 1; }
    seen="the break window had the keyboard, the settings window had it back"
}

# check_shows_through <before> <after>: the settings window, as the screenshot <before> shows it,
# shows through the translucent break window in the screenshot <after>: the two pictures of its
# inner part correlate (normalised cross-correlation: about 0 for an opaque break window).
check_shows_through() {
    local left top right bottom part correlation
    IFS=, read -r left top right bottom <<<"$(field "$(qv_driver info "$settings")" rect)"
    part="$((right - left - 40))x$((bottom - top - 40))+$((left + 20))+$((top + 20))"
    correlation=$(compare -metric NCC "$1[$part]" "$2[$part]" null: 2>&1) || true
    seen+=", the settings window behind it correlates $correlation"
    awk -v c="$correlation" 'BEGIN { exit !(c + 0 >= 0.25) }' && return 0
    why="the settings window does not show through the break window (correlation ${correlation:-none}, expected 0.25 or more)"
    return 1
}

# "立即休息", confirmed, opens the break window over the settings window; two seconds after the
# fade-in the screen goes to out/$1, where the settings window shows through, unless $2 is
# "opaque" (in a virtual desktop, without a compositor, the translucency does not show).
check_break_now() {
    local before=$work/before-$1
    open_settings || return 1
    sleep 0.3
    qv_screenshot "$before"
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 5000 || return 1
    qv_driver click Quorvel提示 Yes >/dev/null || { why="could not click Yes"; return 1; }
    check_break_fades_in || return 1
    sleep "$(awk -v ms=$((faded_at + 2000 - $(now_ms))) 'BEGIN { print (ms > 0 ? ms / 1000 : 0) }')"
    qv_screenshot "$out/$1"
    [[ ${2:-} == opaque ]] || check_shows_through "$before" "$out/$1"
}

# Wine reports two monitors, one of them the primary; seen lists their rectangles.
check_two_monitors() {
    local monitors
    monitors=$(qv_driver monitors) || { why="no monitors reported: $monitors"; return 1; }
    seen="monitors at $(sed 's/^rect=\([^\t]*\).*primary=\(.\).*/\1 (primary \2)/' <<<"$monitors" | paste -sd ';' -)"
    [[ $(grep -c . <<<"$monitors") == 2 && $(grep -c $'\tprimary=1' <<<"$monitors") == 1 ]] && return 0
    why="expected two monitors, one primary; $seen"
    return 1
}

# "立即休息", confirmed, opens the break window on the primary monitor and a shade over each other
# monitor: of that monitor's rectangle, shown, top-most, layered and faded in with the break
# window. Two seconds after the fade-in the screen goes to out/$1.
check_break_shades_monitors() {
    local others shades monitor rect shade exstyle answer
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 5000 || return 1
    qv_driver click Quorvel提示 Yes >/dev/null || { why="could not click Yes"; return 1; }
    check_break_fades_in || return 1
    others=$(qv_driver monitors | grep $'\tprimary=0') || { why="no monitor besides the primary"; return 1; }
    shades=$(qv_driver list | grep $'\tclass=TfrmBreakShade\t') || { why="no shade window"; return 1; }
    if [[ $(grep -c . <<<"$shades") != $(grep -c . <<<"$others") ]]; then
        why="$(grep -c . <<<"$shades") shade windows for $(grep -c . <<<"$others") other monitors"
        return 1
    fi
    while IFS= read -r monitor; do
        rect=$(field "$monitor" rect)
        shade=$(grep -F $'\t'"rect=$rect"$'\t' <<<"$shades" | head -n 1)
        [[ -n $shade ]] || { why="no shade window at $rect: $(tr '\t\n' ' ;' <<<"$shades")"; return 1; }
        expect_fields "$shade" visible=1 || return 1
        exstyle=$(field "$shade" exstyle)
        if (((exstyle & 0x80008) != 0x80008)); then
            why="the shade's extended style $exstyle lacks WS_EX_TOPMOST or WS_EX_LAYERED"
            return 1
        fi
    done <<<"$others"
    answer=$(qv_driver fade "$(field "$shade" hwnd)" 5000) || { why="the shade's opacity: $answer"; return 1; }
    if [[ $answer != "alpha=$faded_alpha "* ]]; then
        why="the shade's opacity is $answer, the break window's $faded_alpha"
        return 1
    fi
    seen+=", a shade at $rect, ${answer%% *}"
    sleep "$(awk -v ms=$((faded_at + 2000 - $(now_ms))) 'BEGIN { print (ms > 0 ? ms / 1000 : 0) }')"
    qv_screenshot "$out/$1"
}

# ---------------------------------------------------------------- the keyboard

stand_in=class:QvEditor    # a window of the driver standing for the user's program

# expect_foreground <class> <focus class> <timeoutMs>: within the time, the window of that class
# has the keyboard and its control of the focus class the focus.
expect_foreground() {
    local answer deadline=$(($(now_ms) + $3))
    while :; do
        answer=$(qv_driver foreground) || true
        [[ $(field "$answer" class) == "$1" && $(field "$answer" focusclass) == "$2" ]] && return 0
        (($(now_ms) < deadline)) || break
        sleep 0.2
    done
    why="the keyboard is with $(field "$answer" class) \"$(field "$answer" title)\", the focus on $(field "$answer" focusclass); expected $1, the focus on $2"
    return 1
}

# The user works in a window of another program: it comes to the front with the keyboard.
open_stand_in() {
    wine "$QV_DRIVER" window QvEditor 用户的编辑器 600 >>"$QV_LOG" 2>&1 &
    qv_driver visible "$stand_in" 1 10000 >/dev/null || { why="the stand-in window did not show"; return 1; }
    expect_foreground QvEditor Edit 5000
}

# While the user types in another program, WIN+X shows the scene picture and WIN+K a pop-up notice;
# neither takes the keyboard. Both are switched back afterwards.
check_keyboard_stays() {
    open_stand_in || return 1
    qv_driver post "$main" 0x0312 6 0x00580008 >/dev/null    # WIN+X
    qv_driver visible class:TSOTForm 1 5000 >/dev/null || { why="no scene picture within 5 s"; return 1; }
    sleep 1
    expect_foreground QvEditor Edit 0 || { why="over the scene picture: $why"; return 1; }
    qv_driver post "$main" 0x0312 5 0x004B0008 >/dev/null    # WIN+K
    qv_driver visible class:TfrmPopHint 1 5000 >/dev/null || { why="no pop-up notice within 5 s"; return 1; }
    sleep 0.5
    expect_foreground QvEditor Edit 0 || { why="with the pop-up notice: $why"; return 1; }
    qv_driver post "$main" 0x0312 5 0x004B0008 >/dev/null
    qv_driver post "$main" 0x0312 6 0x00580008 >/dev/null
    qv_driver visible class:TSOTForm 0 5000 >/dev/null || { why="the scene picture stayed"; return 1; }
    seen="the stand-in window kept the keyboard, the focus in its edit box"
}

# WIN+S starts the built-in screensaver, which takes the keyboard; a key ends it and the user's
# window has the keyboard again. The stand-in window closes afterwards.
check_screensaver_keyboard() {
    expect_foreground QvEditor Edit 3000 || return 1
    qv_driver post "$main" 0x0312 1 0x00530008 >/dev/null    # WIN+S
    qv_driver visible class:TfrmScrQVRT 1 5000 >/dev/null || { why="no built-in screensaver within 5 s"; return 1; }
    expect_foreground TfrmScrQVRT TfrmScrQVRT 5000 || { why="while the screensaver shows: $why"; return 1; }
    timeout 10 xdotool key shift
    qv_driver gone TfrmScrQVRT - 5000 >/dev/null || { why="a key did not end the screensaver"; return 1; }
    expect_foreground QvEditor Edit 5000 || { why="after the screensaver: $why"; return 1; }
    qv_driver post "$stand_in" 0x0010 0 0 >/dev/null    # WM_CLOSE
    seen="the screensaver had the keyboard, the stand-in window had it back after a key"
}
