# Sourced by the scripts that run quorvel.exe under Wine (run.sh, the end-to-end suite, the
# benchmarks under Wine): a private X display (Xvfb) and Wine prefix for it. The caller sets QV_LOG
# (where the output of wine goes) and QV_DRIVER (the path of qvdriver.exe). Each stop function ends
# only what the matching start function started: Xvfb by its pid, the wineserver of our own prefix
# with `wineserver -k`.

QV_XVFB_PID=""
QV_SERVER_STARTED=""
QV_COMPOSITOR_PID=""

# qv_wait_for <seconds> <what> <command...>: runs the command until it succeeds, and keeps its
# output in waited then. When it has not succeeded after <seconds>, sets why to "<what>: not within
# <seconds> s" and fails. The command may wait a little itself (the driver's waits take a timeout).
# The pause between two tries doubles from 0.1 s to at most one second: what comes at once is seen
# at once, and a long wait does not keep the processors busy with starting commands (each driver
# request starts a Windows process).
waited=""
qv_wait_for() {
    local seconds=$1 what=$2 output deadline pause=1
    shift 2
    deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
    for (( ; ; )); do
        if output=$("$@" 2>>"$QV_LOG"); then
            waited=$output
            return 0
        fi
        if ((${EPOCHREALTIME/./} >= deadline)); then
            why="$what: not within $seconds s"
            return 1
        fi
        sleep "$((pause / 10)).$((pause % 10))"
        pause=$((pause * 2))
        ((pause < 10)) || pause=10    # tenths of a second
    done
}

# Whether the file $1 holds a whole line, or the process $2 has ended.
line_written_or_ended() { [[ $(tail -c 1 "$1" 2>/dev/null) == "" && -s $1 ]] || ! kill -0 "$2" 2>/dev/null; }

# Starts Xvfb of the size $1 (default 1024x768) on a display that it chooses itself (it takes the
# first number no other X server holds) and exports DISPLAY. Sizes separated by commas make one
# screen each, joined by Xinerama as monitors. Xvfb writes the number and then the newline: the
# number counts once the newline is there.
qv_start_xvfb() {
    local number_file number size sizes=${1:-1024x768} count=0 screens=()
    for size in ${sizes//,/ }; do
        screens+=(-screen "$count" "${size}x24")
        count=$((count + 1))
    done
    ((count < 2)) || screens=(+xinerama "${screens[@]}")
    number_file=$(mktemp)
    Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp 3>"$number_file" >>"$QV_LOG" 2>&1 &
    QV_XVFB_PID=$!
    qv_wait_for 30 "Xvfb's display number" line_written_or_ended "$number_file" "$QV_XVFB_PID" || true
    number=$(tr -dc 0-9 <"$number_file")
    rm -f "$number_file"
    if [[ -z $number ]] || ! kill -0 "$QV_XVFB_PID" 2>/dev/null; then
        echo "Xvfb did not start (see $QV_LOG)" >&2
        return 1
    fi
    export DISPLAY=:$number
}

# qv_end <pid>...: ends the processes of ours given by their ids and waits for them.
qv_end() {
    local pid
    for pid in "$@"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

qv_stop_xvfb() {
    [[ -n $QV_XVFB_PID ]] || return 0
    qv_end "$QV_XVFB_PID"
    QV_XVFB_PID=""
}

# A compositing manager on $DISPLAY: without a virtual desktop, it shows constant alpha.
qv_start_compositor() {
    xcompmgr -n >>"$QV_LOG" 2>&1 &
    QV_COMPOSITOR_PID=$!
}

qv_stop_compositor() {
    [[ -n $QV_COMPOSITOR_PID ]] || return 0
    qv_end "$QV_COMPOSITOR_PID"
    QV_COMPOSITOR_PID=""
}

# Points every wine tool at the prefix $1.
qv_use_prefix() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Starts the prefix's wineserver for good, and the desktop with it, before any wine command whose
# output is captured: a wine command that starts the server leaves it holding that command's pipe.
qv_start_wine() {
    wineserver -p >>"$QV_LOG" 2>&1
    QV_SERVER_STARTED=1
    timeout 60 wine "$QV_DRIVER" list >>"$QV_LOG" 2>&1
}

# Ends every process of our prefix and its wineserver.
qv_stop_wine() {
    [[ -n $QV_SERVER_STARTED ]] || return 0
    wineserver -k >>"$QV_LOG" 2>&1 || true
    timeout 30 wineserver -w >>"$QV_LOG" 2>&1 || true
    QV_SERVER_STARTED=""
}

# Asks the driver; its answer goes to stdout, wine's own messages to the log, and so does the answer
# of a request that failed, with its exit code (124: no answer within a minute).
qv_driver() {
    local answer status=0
    answer=$(timeout 60 wine "$QV_DRIVER" "$@" 2>>"$QV_LOG") || status=$?
    ((status == 0)) || printf 'qvdriver %s: exit code %d: %s\n' "$*" "$status" "$answer" >>"$QV_LOG"
    [[ -z $answer ]] || printf '%s\n' "$answer"
    return "$status"
}

# qv_answer_welcome <seconds>: quorvel.exe (and every program built on its forms) greets with the
# "welcome!" message box before anything else; once it shows, within the seconds given, it is
# answered with OK as a user would. On failure why says what was missing.
qv_answer_welcome() {
    qv_wait_for "$1" 'the "welcome!" message box' qv_driver wait '#32770' 'welcome!' 1000 || return 1
    qv_driver click 'welcome!' OK >/dev/null && return 0
    why='could not click OK in the "welcome!" message box'
    return 1
}

qv_screenshot() {
    mkdir -p "$(dirname "$1")"
    timeout 30 import -display "$DISPLAY" -window root "$1" >>"$QV_LOG" 2>&1
}

# The picture of the screen in $1 once two shots in a row differ in less than 0.5 % of their pixels
# (the windows have finished painting; a clock on one may still tick), or the last one taken
# within $2 seconds (default 10).
qv_screenshot_settled() {
    local previous=$1.previous.png reason=${why:-}
    qv_screenshot "$previous"
    qv_wait_for "${2:-10}" "a still screen" screen_still "$1" "$previous" || why=$reason
    rm -f "$previous"
}

# Takes the screen to $1 after moving the last shot there to $2; whether the two hardly differ.
screen_still() {
    local size differing
    [[ -f $1 ]] && mv "$1" "$2"
    qv_screenshot "$1" || return 1
    size=$(identify -format '%w %h' "$1")
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [[ $differing =~ ^[0-9]+$ ]] && ((differing * 200 < ${size% *} * ${size#* }))
}

# A REG_MULTI_SZ value of the strings given, in the hex(7) notation of .reg files.
qv_reg_multi_sz() {
    local bytes
    bytes=$({ printf '%s\0' "$@"; printf '\0'; } | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' '  ')
    bytes=${bytes# }
    bytes=${bytes% }
    printf 'hex(7):%s' "${bytes// /,}"
}

# The prefix's registry settings: Chinese face names mapped to the CJK font, font links for
# 8-point UI text, the SDL input driver off (it wakes up ~900 times a second) and a 1024 × 768
# virtual desktop. In UTF-8 here; regedit gets it in UTF-16LE.
qv_registry() {
    local face
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for face in 宋体 新宋体 SimSun NSimSun; do
        echo "\"$face\"=\"WenQuanYi Zen Hei Sharp\""
    done
    for face in 楷体_GB2312 楷体 隶书 黑体 KaiTi_GB2312 LiSu SimHei; do
        echo "\"$face\"=\"WenQuanYi Zen Hei\""
    done
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    echo "\"Tahoma\"=$(qv_reg_multi_sz 'DroidSansFallbackFull.ttf,Droid Sans Fallback' 'wqy-zenhei.ttc,WenQuanYi Zen Hei')"
    echo "\"System\"=$(qv_reg_multi_sz 'wqy-zenhei.ttc,WenQuanYi Zen Hei Sharp')"
    echo
    echo '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\winebus]'
    echo '"Enable SDL"=dword:00000000'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer]'
    echo '"Desktop"="Default"'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
    echo '"Default"="1024x768"'
}

# How the prefix shows windows from its next start on: "desktop WxH" in a virtual desktop of that
# size, "plain" straight on the X display; plain on several screens (sizes separated by commas),
# Wine takes the monitors from Xinerama instead of XRandR; $3 is the display scale in dots per inch
# (default 96), which Wine reads when its server starts. Needs DISPLAY and no running wineserver of
# the prefix; leaves none running.
QV_XINERAMA_MONITORS=""
qv_set_desktop() {
    local x11='HKCU\Software\Wine\X11 Driver'
    wineserver -p >>"$QV_LOG" 2>&1
    if [[ $1 == desktop ]]; then
        timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$QV_LOG" 2>&1
        timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$2" /f >>"$QV_LOG" 2>&1
    else
        timeout 60 wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >>"$QV_LOG" 2>&1
    fi
    if [[ $1 == plain && $2 == *,* ]]; then
        timeout 60 wine reg add "$x11" /v UseXRandR /d N /f >>"$QV_LOG" 2>&1
        QV_XINERAMA_MONITORS=1
    elif [[ -n $QV_XINERAMA_MONITORS ]]; then
        timeout 60 wine reg delete "$x11" /v UseXRandR /f >>"$QV_LOG" 2>&1
        QV_XINERAMA_MONITORS=""
    fi
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${3:-96}" /f >>"$QV_LOG" 2>&1
    wineserver -k >>"$QV_LOG" 2>&1 || true
    timeout 30 wineserver -w >>"$QV_LOG" 2>&1 || true
}

# Creates the prefix $1 afresh and sets it up; needs DISPLAY. Leaves nothing running.
qv_make_prefix() {
    local prefix=$1
    rm -rf "$prefix"
    mkdir -p "$prefix"
    qv_use_prefix "$prefix"
    timeout 300 wine wineboot -i >>"$QV_LOG" 2>&1
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    { printf '\xff\xfe'; qv_registry | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$prefix/drive_c/quorvel.reg"
    timeout 60 wine regedit /S 'C:\quorvel.reg' >>"$QV_LOG" 2>&1
    # Restart so that the input driver and the desktop come up with the new settings.
    wineserver -k >>"$QV_LOG" 2>&1 || true
    timeout 30 wineserver -w >>"$QV_LOG" 2>&1 || true
    qv_start_wine
    timeout 60 wine "$QV_DRIVER" set-ncm >>"$QV_LOG" 2>&1
    qv_stop_wine
    touch "$prefix/.quorvel-ready"
}

# Uses the prefix $1, creating it when it is missing or its set-up did not finish.
qv_keep_prefix() {
    if [[ -f $1/.quorvel-ready ]]; then
        qv_use_prefix "$1"
    else
        qv_make_prefix "$1"
    fi
}
