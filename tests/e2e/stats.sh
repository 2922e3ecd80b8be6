# Sourced by run-e2e.sh: checks of the statistics window's strip of the day, the day file qv10hist
# and the 30-day chart, after a real break ("立即休息", ended by the way out "不再提醒" in the free
# mode). They use the suite's and windows.sh's globals and helpers.

stats=class:TfrmStat
day_chart=class:TfrmDayChart
kept_days=400
# Colours of the strip and the chart, as the screen shows them.
working_colour='#78C878'
manual_break_colour='#A050C8'
taken_colour='#326EDC'
weekend_colour='#ECECEC'

# A day file of the 400 days before today: 240 to 480 worked minutes on weekdays, little at weekends.
prepared_days() {
    printf '\xEF\xBB\xBF# prepared for the end-to-end checks\r\n'
    seq 1 "$kept_days" | sed 's/.*/today - & days/' | date -f - '+%F %u' |
        awk '{ w = $2 >= 6 ? 30 : 240 + NR % 5 * 60
               printf "%s %d %d %d %d %d %d %d %d %d\r\n", $1, w, int(w / 50), int(w / 60), NR % 2, int(w / 10), NR % 3, NR % 4 == 0, 20, 70 }'
}

# The program in the working directory $work/stats with the children's plan (30 minutes), the free
# break mode and the prepared day file.
start_stats_session() {
    mkdir -p "$work/stats"
    prepared_days >"$work/stats/qv10hist"
    start_session stats desktop 1024x768 "$no_scene" "[0] 0" "[1] 0 30"
}

# The fields of today's line of the day file.
todays_line() { grep "^$(date +%F) " "$scratch/qv10hist" 2>/dev/null; }

# The postponement list of the break window, once it shows.
postponement_list() {
    qv_driver children "$break_window" | awk -F'\t' '/\tvisible=1\t/ && /\tclass=ComboBox\t/ { sub("hwnd=", "", $1); print $1; exit }' | grep .
}

# Whether a tooltip shows.
tooltip_shown() { qv_driver list | grep $'\tvisible=1\t.*\tclass=tooltips_class32\t'; }
no_tooltip() { ! tooltip_shown >/dev/null; }

# "立即休息" opens a real break; $1 seconds after its fade-in the way out "不再提醒" ends it as a
# break taken, and the day file holds today's line with one break taken at once. The screen with
# the postponement list goes to out/$2 when given.
check_real_break_ended() {
    local combo left top right bottom line
    click_menu_item 立即休息 || return 1
    expect_message_box Quorvel提示 您确定要马上休息吗？ 30 || return 1
    qv_driver click Quorvel提示 Yes >/dev/null || { why="could not click Yes"; return 1; }
    check_break_fades_in || return 1
    qv_wait_for $(($1 + 60)) "the postponement list, $1 s after the fade-in" postponement_list || return 1
    combo=$waited
    [[ -z ${2:-} ]] || qv_screenshot_settled "$out/$2"
    qv_driver select "$combo" 不再提醒 >/dev/null || { why="could not choose 不再提醒"; return 1; }
    # The way-out icon (33 × 32 pixels at 100 %) lies 10 pixels right of the list, their bottoms level.
    IFS=, read -r left top right bottom <<<"$(field "$(qv_driver info "$combo")" rect)"
    timeout 10 xdotool mousemove $((right + $(scaled 10) + $(scaled 16))) $((bottom - $(scaled 16))) click 1
    if ! qv_wait_for 30 "the break window to go" qv_driver gone "${break_window#class:}" - 1000; then
        why="the break window stayed after 不再提醒 and a click on the way-out icon"
        return 1
    fi
    line=$(todays_line)
    if [[ $(awk '{ print $5 }' <<<"$line") != 1 ]]; then
        why="today's line of qv10hist does not count one break taken at once: \"$line\""
        return 1
    fi
    seen="qv10hist: $line"
}

# The strip's bar lies 8 pixels (at 100 %) below the history list, as wide as the list, and is 20
# high; sets strip_left and strip_middle (the screen's x of its left end and y of its middle row).
# The list is shorter where the window would not fit the screen.
find_strip() {
    local left top right bottom
    IFS=, read -r left top right bottom <<<"$(field "$(qv_driver children "$stats" | grep $'\tclass=Edit\t')" rect)"
    [[ -n $bottom ]] || return 1
    strip_left=$left
    strip_middle=$((bottom + $(scaled 8) + $(scaled 10)))
    strip_width=$((right - left))
}

# The colours along the strip's middle row in the screenshot $1, one a pixel.
strip_colours() {
    convert "$1" -crop "${strip_width}x1+$strip_left+$strip_middle" txt:- | grep -o '#[0-9A-F]\{6\}'
}

# The statistics window shows the strip of the day: one break taken at once, then work. The strip
# runs to the next planned break, half an hour away, so the seconds worked before the break of a
# quick session may be less than a pixel: the work before it is seen only where it is that long.
check_stats_strip() {
    local shot=$out/e2e-stats$shot_suffix.png colours runs
    click_menu_item '统    计...' || return 1
    wait_visible "$stats" 1 30 "the statistics window" || return 1
    qv_screenshot_settled "$shot"
    find_strip || { why="no history list in the statistics window"; return 1; }
    colours=$(strip_colours "$shot")
    # The stretches of these two colours in their order: (work,) the break, work again.
    runs=$(uniq <<<"$colours" | grep -e "^$working_colour$" -e "^$manual_break_colour$" | paste -sd ' ' -)
    seen="strip: $(uniq -c <<<"$colours" | awk '{ printf "%s %s px; ", $2, $1 }')"
    [[ ${runs#"$working_colour "} == "$manual_break_colour $working_colour" ]] && return 0
    why="the strip is not (work,) one break, work: $seen"
    return 1
}

# The pointer over the break on the strip shows a tooltip beside it; over the list, none.
check_strip_hint() {
    local colours first length tip
    colours=$(strip_colours "$out/e2e-stats$shot_suffix.png")
    first=$(grep -n -m 1 "^$manual_break_colour$" <<<"$colours" | cut -d: -f1)
    length=$(grep -c "^$manual_break_colour$" <<<"$colours")
    [[ -n $first ]] || { why="no break on the strip"; return 1; }
    timeout 10 xdotool mousemove $((strip_left + first - 1 + length / 2)) "$strip_middle"
    qv_wait_for 30 "a tooltip over the break on the strip" tooltip_shown || { why+="; visible windows: $(visible_windows)"; return 1; }
    tip=$waited
    qv_screenshot_settled "$out/e2e-stats-hint$shot_suffix.png"
    seen="tooltip at $(field "$tip" rect)"
    timeout 10 xdotool mousemove "$strip_left" $((strip_middle - 100))
    if ! qv_wait_for 30 "the tooltip to go" no_tooltip; then
        why="the tooltip stayed when the pointer went on to the history list"
        return 1
    fi
}

# "每日记录..." opens the chart of the last 30 days: bars of work and of breaks taken, weekends shaded.
check_day_chart() {
    local shot=$out/e2e-daychart$shot_suffix.png button description colours colour
    button=$(qv_driver children "$stats" | awk -F'\t' '/\ttitle=每日记录\.\.\.$/ { sub("hwnd=", "", $1); print $1; exit }')
    [[ -n $button ]] || { why="no button 每日记录... in the statistics window"; return 1; }
    click_window "$button" || return 1
    wait_visible "$day_chart" 1 30 "the chart window" || return 1
    qv_screenshot_settled "$shot"
    description=$(qv_driver info "$day_chart")
    colours=$(convert "$shot" -crop "$(field "$description" size)+$(cut -d, -f1,2 <<<"$(field "$description" rect)" | tr , +)" \
        txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u)
    for colour in "$working_colour" "$taken_colour" "$weekend_colour"; do
        if ! grep -q "^$colour$" <<<"$colours"; then
            why="no $colour in the chart window at $(field "$description" rect)"
            return 1
        fi
    done
    seen="chart window at $(field "$description" rect)"
}

# After the log-off the day file keeps the 400 days up to today: the oldest prepared day is gone,
# today's line holds the break, and yesterday's line is as it was prepared.
check_days_kept() {
    local file=$scratch/qv10hist lines yesterday
    lines=$(grep -c '^[0-9]' "$file") || true
    ((lines == kept_days)) || { why="$lines day lines in qv10hist, expected $kept_days"; return 1; }
    if grep -q "^$(date -d "today - $kept_days days" +%F) " "$file"; then
        why="the day $kept_days days back is still there"
        return 1
    fi
    [[ $(todays_line | awk '{ print $5 }') == 1 ]] || { why="today's line is \"$(todays_line)\""; return 1; }
    yesterday=$(date -d yesterday +%F)
    if [[ $(grep "^$yesterday " "$file") != "$(prepared_days | grep "^$yesterday ")" ]]; then
        why="yesterday's line changed: \"$(grep "^$yesterday " "$file")\""
        return 1
    fi
}
