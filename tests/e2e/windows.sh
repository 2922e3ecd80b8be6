# Sourced by run-e2e.sh: checks of the settings window, the countdown window and the break window,
# reached through the tray menu and the settings window as a user reaches them. They use the
# suite's globals (why, main, out, program_running, field, expect_fields, ...).

settings=class:TfrmSetup
countdown=class:TfrmBreakHint
break_window=class:TTWForm
menu_point=(600 400)             # where the tray menu opens: it fits on the screen below and right
settings_client=645x447
shot_suffix=""                   # after the name of a screenshot: the display scale, when not 100 %
scale_percent=100
# The pages of the settings window that have a tab, in the order of the tabs: page 3 has none.
settings_pages=(0 1 2 4 5 6 7)
settings_captions=(基本设置 休息模式 屏保与电源 定时提醒 休息主界面 倒计时提醒界面 正点报时界面 综合/其它)
# The fade-in rises from alpha 1 in steps of 37 − 12 (the smoothness setting) and stops at the
# first value above 200 − 25 (the opacity setting less a step).
faded_alpha=176

# use_scale <percent> [suffix]: the settings window's client area and the screenshots' names at
# that display scale (100, 150 or 200): the design's 645 × 447 scaled, halves to even; the names end
# in the suffix when given, else in -<percent> (nothing at 100 %).
use_scale() {
    case $1 in
        100) settings_client=645x447 shot_suffix="" ;;
        150) settings_client=968x670 shot_suffix=-150 ;;
        200) settings_client=1290x894 shot_suffix=-200 ;;
        *) why="no scale $1 %"; return 1 ;;
    esac
    scale_percent=$1
    shot_suffix=${2-$shot_suffix}
}

# A 96-DPI size at the display scale, rounded.
scaled() { echo $((($1 * scale_percent + 50) / 100)); }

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
    wait_visible 'class:#32768' 1 30 "the tray menu" || return 1
    if ! point=$(qv_driver menuitem "$1"); then
        why="tray menu item \"$1\": $point"
        return 1
    fi
    timeout 10 xdotool mousemove $point click 1
}

open_settings() {
    click_menu_item '设    置...' && wait_visible "$settings" 1 30 "the settings window"
}

current_tab() { qv_driver send "$1" 0x130B 0 0 | cut -d' ' -f2; }    # TCM_GETCURSEL

# Whether the tab control $1 has another tab than $2 selected.
tab_moved() { [[ $(current_tab "$1") != "$2" ]]; }

# Whether the window $1 has the keyboard focus.
has_focus() { [[ $(focused) == "$1" ]]; }

# Walks the settings window to the page $1 with the keyboard: a click on the first tab of the top
# row gives the tab control the focus, then Left and Right move along the tabs. (Once the keys have
# moved it, Wine's tab control takes a click on a tab for the focus only, so the walk starts from
# wherever the click left it.) A key pressed at once after the tabs moved can go unseen: a key that
# has moved nothing within 30 seconds is pressed again; the walk is taken from where it arrives.
# (A page change on a loaded machine can take seconds: a key pressed again too soon arrives late
# on top of the first and walks past the page, to and fro.)
show_settings_page() {
    local tabs rect current wanted key presses
    tabs=$(settings_control SysTabControl32)
    [[ -n $tabs ]] || { why="no tab control in the settings window"; return 1; }
    rect=$(field "$(qv_driver info "$tabs")" rect)
    timeout 10 xdotool mousemove $((${rect%%,*} + 10)) $(($(cut -d, -f2 <<<"$rect") + 10)) click 1
    qv_wait_for 30 "the tab control to take the focus" has_focus "$tabs" || return 1
    current=$(current_tab "$tabs")
    for wanted in "${!settings_pages[@]}"; do
        [[ ${settings_pages[wanted]} == "$1" ]] && break
    done
    for ((presses = 0; current != wanted; presses++)); do
        if ((presses == 20)); then
            why="20 presses of Left and Right left the settings window on tab $current, not on tab $wanted (page $1)"
            return 1
        fi
        key=Right
        ((current < wanted)) || key=Left
        timeout 10 xdotool key "$key"
        qv_wait_for 30 "the tabs to move" tab_moved "$tabs" "$current" ||
            echo "settings tabs: $key moved nothing from tab $current within 30 s" >>"$QV_LOG"
        current=$(current_tab "$tabs")
    done
}

# The settings window shows, centred on the screen, the page $1, with its tab selected; the screen
# goes to out/e2e-settings-page$1.png.
check_settings_window() {
    local description screen page
    qv_screenshot_settled "$out/e2e-settings-page$1$shot_suffix.png"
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
    local combo slider position answer description screen shot_note=""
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
    watch_window "${countdown#class:}" || return 1
    click_window "$(settings_control Button 点击预览)" || return 1
    watch_shown 30 "the countdown window to show" || return 1
    description=$waited
    # The demonstration lasts about four seconds: the shot is taken within one, to show it.
    qv_screenshot_settled "$out/$4" 1
    watcher_ended && shot_note=" (it had closed before the screenshot was taken)"
    screen=$(field "$(qv_driver workarea)" screen)
    expect_fields "$description" "size=$3" "rect=$(centred_rect "$screen" "$3")" || return 1
    # A demonstration counts down 3 seconds and closes about four seconds after it opened.
    watch_ends 60 "the countdown demonstration to close by itself" && shown_between 3000 15000 "closed by itself" || return 1
    seen="zoom slider at $position, countdown window at $(field "$description" rect), $seen${shot_note:-}"
}

# expect_break_window <description>: the break window covers the whole screen, top-most and layered.
expect_break_window() {
    local screen
    screen=$(field "$(qv_driver workarea)" screen)
    expect_fields "$1" "rect=0,0,${screen/x/,}" && expect_exstyle "$1" 0x80008 "top-most and layered"
}

# The break window shows over the whole screen, top-most and layered, and fades in.
check_break_fades_in() {
    local description exstyle answer
    wait_visible "$break_window" 1 30 "the break window" || return 1
    description=$waited
    expect_break_window "$description" || return 1
    exstyle=$(field "$description" exstyle)
    answer=$(qv_driver fade "$break_window" 60000) || { why="the fade-in: $answer"; return 1; }
    if [[ $answer != "alpha=$faded_alpha "* ]]; then
        why="faded in to $answer, expected alpha=$faded_alpha"
        return 1
    fi
    seen="break window at $(field "$description" rect), extended style $exstyle, ${answer%% *}"
}

# Page 4's "点击预览" shows a demonstration break over the whole screen, which closes by itself
# three seconds after its fade-in (of about a second) while the program runs on.
check_demo_break() {
    local description
    show_settings_page 4 || return 1
    watch_window "${break_window#class:}" || return 1
    click_window "$(settings_control Button 点击预览)" || return 1
    watch_shown 30 "the demonstration break to show" || return 1
    description=$waited
    expect_break_window "$description" || return 1
    watch_ends 60 "the demonstration break to close by itself" && shown_between 3000 15000 "closed" || return 1
    seen="at $(field "$description" rect), $seen"
    # The program has handled everything before a message sent to it now: it lives on.
    qv_driver send "$main" 0 0 0 >/dev/null || { why="quorvel.exe does not answer after the demonstration"; return 1; }
    qv_driver visible "$settings" 1 0 >/dev/null && return 0
    why="the settings window went away with the demonstration"
    return 1
}

# The demonstration break takes the keyboard from the settings window and, when it has closed by
# itself, gives it back, the focus on the button that started it.
check_demo_break_keyboard() {
    show_settings_page 4 || return 1
    expect_foreground TfrmSetup SysTabControl32 30 || { why="before the break: $why"; return 1; }
    click_window "$(settings_control Button 点击预览)" || return 1
    expect_foreground TTWForm TTWForm 30 || { why="while the break shows: $why"; return 1; }
    qv_wait_for 60 "the break to close by itself" qv_driver gone "${break_window#class:}" - 1000 || return 1
    expect_foreground TfrmSetup Button 30 || { why="after the break: $why"; return 1; }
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

# "立即休息", confirmed, opens the break window over the settings window; once the fade-in has
# ended and the screen is still, it goes to out/$1, where the settings window shows through, unless
# $2 is "opaque" (in a virtual desktop, without a compositor, the translucency does not show).
check_break_now() {
    local before=$work/before-$1
    open_settings || return 1
    qv_screenshot_settled "$before"
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 30 || return 1
    qv_driver click Quorvel提示 Yes >/dev/null || { why="could not click Yes"; return 1; }
    check_break_fades_in || return 1
    qv_screenshot_settled "$out/$1"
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
# window. Once the screen is still, it goes to out/$1.
check_break_shades_monitors() {
    local others shades monitor rect shade exstyle answer
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 30 || return 1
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
    answer=$(qv_driver fade "$(field "$shade" hwnd)" 60000) || { why="the shade's opacity: $answer"; return 1; }
    if [[ $answer != "alpha=$faded_alpha "* ]]; then
        why="the shade's opacity is $answer, the break window's $faded_alpha"
        return 1
    fi
    seen+=", a shade at $rect, ${answer%% *}"
    qv_screenshot_settled "$out/$1"
}

# ---------------------------------------------------------------- the keyboard

stand_in=class:QvEditor    # a window of the driver standing for the user's program

# Whether the window of the class $1 has the keyboard and its control of the class $2 the focus.
foreground_is() {
    local answer
    answer=$(qv_driver foreground) || return 1
    [[ $(field "$answer" class) == "$1" && $(field "$answer" focusclass) == "$2" ]]
}

# expect_foreground <class> <focus class> <seconds>: within the time (at once for 0), the window of
# that class has the keyboard and its control of the focus class the focus.
expect_foreground() {
    local answer
    qv_wait_for "$3" "the keyboard with $1" foreground_is "$1" "$2" && return 0
    answer=$(qv_driver foreground) || true
    why="the keyboard is with $(field "$answer" class) \"$(field "$answer" title)\", the focus on $(field "$answer" focusclass); expected $1, the focus on $2"
    return 1
}

# The program has handled every message sent or posted to it before: what it did, it has done.
program_caught_up() {
    qv_driver send "$main" 0 0 0 >/dev/null && return 0
    why="quorvel.exe does not answer"
    return 1
}

# A key ($1) ends the window of the class $2: a key pressed as the window takes the keyboard can
# go unseen, so one that has ended nothing within 2 seconds is pressed again.
key_ends() {
    timeout 10 xdotool key "$1"
    qv_driver gone "$2" - 2000 >/dev/null
}

# The user works in a window of another program: it comes to the front with the keyboard.
open_stand_in() {
    wine "$QV_DRIVER" window QvEditor 用户的编辑器 600 >>"$QV_LOG" 2>&1 &
    wait_visible "$stand_in" 1 60 "the stand-in window" || return 1
    expect_foreground QvEditor Edit 30
}

close_stand_in() { qv_driver post "$stand_in" 0x0010 0 0 >/dev/null; }    # WM_CLOSE

# The text in the stand-in window's edit box.
stand_in_text() {
    local edit
    edit=$(qv_driver children "$stand_in" | awk -F'\t' '$(NF - 1) == "class=Edit" { sub("hwnd=", "", $1); print $1; exit }')
    [[ -n $edit ]] && qv_driver text "$edit" | tr -d '\r'
}

# expect_typed <text> <when>: the stand-in window's edit box holds exactly that text.
expect_typed() {
    local text
    text=$(stand_in_text) || true
    [[ $text == "$1" ]] && return 0
    why="$2: the stand-in window's edit box holds \"$text\", expected \"$1\""
    return 1
}

# Whether the stand-in window's edit box holds the text $1.
typed_is() { [[ $(stand_in_text) == "$1" ]]; }

# The demonstration break closes by itself; then the stand-in window has the keyboard, and the text
# $1 typed lands in its edit box, which held nothing before.
break_ends_typing_in_stand_in() {
    qv_driver gone "${break_window#class:}" - 60000 >/dev/null || { why="the demonstration break did not close"; return 1; }
    expect_foreground QvEditor Edit 30 || { why="after the break: $why"; return 1; }
    timeout 10 xdotool type "$1"
    qv_wait_for 10 "$1 in the stand-in window" typed_is "$1" || { expect_typed "$1" "typed after the break"; return 1; }
}

# While the user types in another program, WIN+X shows the scene picture and WIN+K a pop-up notice;
# neither takes the keyboard. Both are switched back afterwards. The hotkeys are pressed as the user
# presses them, which also lets the program take the foreground.
check_keyboard_stays() {
    open_stand_in || return 1
    timeout 10 xdotool key super+x
    wait_visible class:TSOTForm 1 30 "the scene picture" && program_caught_up || return 1
    expect_foreground QvEditor Edit 0 || { why="over the scene picture: $why"; return 1; }
    timeout 10 xdotool key super+k
    wait_visible class:TfrmPopHint 1 30 "the pop-up notice" && program_caught_up || return 1
    expect_foreground QvEditor Edit 0 || { why="with the pop-up notice: $why"; return 1; }
    timeout 10 xdotool key super+k super+x
    wait_visible class:TSOTForm 0 30 "the scene picture to go" || return 1
    seen="the stand-in window kept the keyboard, the focus in its edit box"
}

# WIN+S starts the built-in screensaver, which takes the keyboard; a key ends it and the user's
# window has the keyboard again. The stand-in window closes afterwards.
check_screensaver_keyboard() {
    expect_foreground QvEditor Edit 30 || return 1
    timeout 10 xdotool key super+s
    wait_visible class:TfrmScrQVRT 1 30 "the built-in screensaver" || return 1
    expect_foreground TfrmScrQVRT TfrmScrQVRT 30 || { why="while the screensaver shows: $why"; return 1; }
    qv_wait_for 30 "a key to end the screensaver" key_ends shift TfrmScrQVRT || return 1
    expect_foreground QvEditor Edit 30 || { why="after the screensaver: $why"; return 1; }
    close_stand_in
    seen="the screensaver had the keyboard, the stand-in window had it back after a key"
}

# The countdown comes without taking the keyboard. Shown from the settings window (page 5's
# "点击预览"), it leaves the keyboard there (the focus not on the button, disabled while the
# countdown shows). Chosen from the tray menu (休息演示) while the user
# works in another program, it leaves the keyboard where the menu left it, and the demonstration
# break that follows takes the keyboard and, when it closes by itself, gives it to the user's window,
# the last window of another program that had it: what the user types lands there.
check_countdown_keyboard() {
    local front
    open_settings && show_settings_page 5 || return 1
    watch_window "${countdown#class:}" || return 1
    click_window "$(settings_control Button 点击预览)" || return 1
    watch_shown 30 "the countdown to show" || return 1
    front=$(field "$(qv_driver foreground)" class)
    [[ $front == TfrmSetup ]] || { why="with the countdown over the settings window the keyboard is with $front"; return 1; }
    watch_ends 30 "the countdown demonstration to close" || return 1
    timeout 10 xdotool key Escape
    wait_visible "$settings" 0 30 "the settings window to close on Esc" || return 1

    open_stand_in || return 1
    watch_window "${countdown#class:}" || return 1
    click_menu_item 休息演示 || return 1
    watch_shown 30 "the countdown to show" && program_caught_up || return 1
    if [[ $(field "$(qv_driver foreground)" class) == TfrmBreakHint ]]; then
        why="the countdown from the tray menu took the keyboard"
        return 1
    fi
    watch_ends 30 "the countdown demonstration to close" || return 1
    wait_visible "$break_window" 1 30 "the demonstration break" || return 1
    expect_foreground TTWForm TTWForm 30 || { why="while the break shows: $why"; return 1; }
    break_ends_typing_in_stand_in abc || return 1
    close_stand_in
    seen="the settings window kept the keyboard with the countdown, the stand-in window had it after the break from the tray menu"
}

# Force mode with "禁用键盘", switched on in the settings: from the end of the break window's
# fade-in to the end of its countdown (the plan's five minutes) no key reaches any window, also not
# the user's window brought to the front meanwhile, and the hotkeys do nothing; once the countdown
# has ended, what is typed lands again, and a click ends the break. (Wine has no BlockInput: the low-level hooks hold the
# input.) The idle screensaver is switched off first (WIN+K), so that the held input starts none.
check_force_mode_holds_keys() {
    local box state text faded held
    open_settings && show_settings_page 1 || return 1
    box=$(settings_control Button 禁用键盘)
    [[ -n $box ]] || { why="no 禁用键盘 on the page of the mode"; return 1; }
    click_window "$box" || return 1
    state=$(qv_driver send "$box" 0xF0 0 0 | cut -d' ' -f2)    # BM_GETCHECK
    [[ $state == 1 ]] || { why="禁用键盘 is not checked after a click on it (state ${state:-unknown})"; return 1; }
    timeout 10 xdotool key Escape
    wait_visible "$settings" 0 30 "the settings window to close on Esc" || return 1
    timeout 10 xdotool key super+k
    wait_visible "class:$pop_notice" 1 30 "the pop-up notice" && wait_visible "class:$pop_notice" 0 30 "the pop-up notice to go" || return 1
    open_stand_in || return 1
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 30 || return 1
    qv_driver click Quorvel提示 Yes >/dev/null || { why="could not click Yes"; return 1; }
    wait_visible "$break_window" 1 30 "the break window" || return 1
    qv_driver fade "$break_window" 60000 >/dev/null || { why="the break window did not fade in"; return 1; }
    faded=$SECONDS
    qv_driver activate "$stand_in" >/dev/null || { why="could not bring the stand-in window to the front"; return 1; }
    expect_foreground QvEditor Edit 30 || { why="brought to the front during the break: $why"; return 1; }
    timeout 10 xdotool type abc
    timeout 10 xdotool key super+k
    program_caught_up && expect_typed "" "typed during the break" || return 1
    qv_driver visible "class:$pop_notice" 1 0 >/dev/null && { why="WIN+K during the break showed the pop-up notice"; return 1; }
    # Once the countdown has ended, a key typed lands, and not before: x is typed every few seconds
    # until one does.
    qv_wait_for 600 "a key typed to land after the break's countdown" x_lands || return 1
    held=$((SECONDS - faded))
    ((held >= 290)) || { why="a key typed $held s after the fade-in landed, within the break's 300 s"; return 1; }
    text=$(stand_in_text)
    [[ $text =~ ^x+$ ]] || { why="after the break's countdown the stand-in window's edit box holds \"$text\", expected x only"; return 1; }
    qv_driver visible "$break_window" 1 0 >/dev/null || { why="the break window went before a click"; return 1; }
    timeout 10 xdotool mousemove 900 700 click 1    # beside the stand-in window
    wait_visible "$break_window" 0 30 "a click to end the break" || return 1
    close_stand_in
    seen="abc and WIN+K during the break reached no window, x landed in the stand-in window $held s after the fade-in"
}

# Types x into the window that has the keyboard, after a pause of five seconds: whether the
# stand-in window's edit box has it now.
x_lands() {
    sleep 5
    timeout 10 xdotool type x
    [[ $(stand_in_text) == x* ]]
}
