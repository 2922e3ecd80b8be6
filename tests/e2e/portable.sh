# Sourced by run-e2e.sh: checks of a portable copy started in its folder by double-click and in the
# system directory as the Run key starts it at log-on: one settings file, beside the executable; and
# the system's own programs started by their full path, also when the copy lies in a folder such as
# Downloads beside a look-alike of one. They use the suite's globals and helpers.

# plant_lookalike <path>: a copy of the driver under the name of another program; started, it only
# notes that it ran, in <path>.ran.
plant_lookalike() {
    mkdir -p "$(dirname "$1")"
    rm -f "$1.ran"
    cp "$QV_DRIVER" "$1"
}

# The qv10cfg files written since the session's copy of the program was placed, in the prefix (the
# system directory, the user's application data) and in the copy's folder: exactly the one beside
# the copy, with the scene switched off.
check_one_settings_file() {
    local written
    written=$(find "$WINEPREFIX/drive_c" "$scratch" -name qv10cfg -newer "$scratch/quorvel.exe" 2>/dev/null)
    if [[ $written != "$scratch/qv10cfg" ]]; then
        why="qv10cfg written: ${written:-none} (expected $scratch/qv10cfg only)"
        return 1
    fi
    seen=$(sed -n 's/\r$//; 9p' "$written")
    [[ $seen == "[7] FALSE "* ]] && return 0
    why="$written ends with \"$seen\", expected the scene off"
    return 1
}

# WIN+Z, as a key press, starts the system's Notepad by its full path; the look-alike notepad.exe
# beside the copy, in its working directory, does not run. (This Wine's shell finds its own Notepad
# before the look-alike even for the bare name, as Windows does not: the unit tests hold the search
# order.) The Notepad window is closed again.
check_notepad_hotkey() {
    local planted=$scratch/notepad.exe
    timeout 10 xdotool key super+z || { why="xdotool could not press WIN+Z"; return 1; }
    if ! qv_wait_for 30 "a Notepad window after WIN+Z" qv_driver wait Notepad - 1000; then
        [[ ! -e $planted.ran ]] || why+="; the look-alike ran: $(cat "$planted.ran")"
        return 1
    fi
    qv_driver post class:Notepad 0x0010 0 0 >/dev/null    # WM_CLOSE
    if [[ -e $planted.ran ]]; then
        why="the look-alike in the working directory ran too: $(cat "$planted.ran")"
        return 1
    fi
    seen="the system's Notepad"
}
