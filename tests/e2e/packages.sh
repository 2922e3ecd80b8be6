# Sourced by run-e2e.sh: checks of the packages that ./package.sh put in out/dist (the zip, the
# installer under Wine's msiexec, the administrative template) and of the policy values the program
# reads. They use the suite's globals (why, seen, exe, work, out, program_pid, start_program, ...).

source "$root/packaging/zip-names.sh"
version=$(QV_ROOT=$root && source "$root/scripts/lib/build.sh" && qv_version)
dist=$root/out/dist
zip_package=$dist/quorvel-$version-win64.zip
msi_package=$dist/quorvel-$version-x64.msi
higher_version=$(awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' <<<"$version")
higher_msi=$work/quorvel-$higher_version-x64.msi
run_key='Software\Microsoft\Windows\CurrentVersion\Run'
policy_key='HKLM\Software\Policies\Quorvel'
installed_exe_path='C:\Program Files\Quorvel\quorvel.exe'
settings_file_found=""    # where the installed program wrote qv10cfg

installed_dir() { echo "$WINEPREFIX/drive_c/Program Files/Quorvel"; }
windows_path() { winepath -w "$1" 2>>"$QV_LOG"; }
sha256() { sha256sum | cut -d' ' -f1; }

# The Start menu's shortcut: the common one, or the user's where Wine puts it.
start_menu_shortcut() {
    find "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/Quorvel.lnk' 2>/dev/null |
        head -n 1
}

# msiexec with its arguments; fails with its exit code in $why.
run_msiexec() {
    local status=0
    timeout 300 wine msiexec "$@" >>"$QV_LOG" 2>&1 || status=$?
    ((status == 0)) && return 0
    why="msiexec $* ended with exit code $status"
    return 1
}

# The entries of the installed programs named Quorvel: "version|publisher", a line each.
installed_entries() {
    timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>>"$QV_LOG" | tr -d '\r' |
        awk '/^HKEY_/ { if (name == "Quorvel") print version "|" publisher; name = version = publisher = "" }
             $1 == "DisplayName" { name = $3 } $1 == "DisplayVersion" { version = $3 } $1 == "Publisher" { publisher = $3 }
             END { if (name == "Quorvel") print version "|" publisher }'
}

# The text of the registry value $2 under the key $1, empty when it is missing.
registry_value() {
    timeout 60 wine reg query "$1" /v "$2" 2>>"$QV_LOG" | tr -d '\r' |
        awk -v name="$2" '$1 == name && $2 ~ /^REG_/ { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
}

# The installed programs hold exactly one Quorvel, of the version $1, by the publisher Quorvel.
expect_one_entry() {
    local entries
    entries=$(installed_entries)
    [[ $entries == "$1|Quorvel" ]] && return 0
    why="installed programs: ${entries:-no entry of Quorvel} (expected one, version $1)"
    return 1
}

check_zip_contents() {
    local names marked guide
    [[ -f $zip_package ]] || { why="no $zip_package (./package.sh makes it)"; return 1; }
    names=$(unzip -Z1 "$zip_package" | LC_ALL=C sort | paste -sd '|' -)
    if [[ $names != "quorvel.exe|使用说明.txt" ]]; then
        why="the zip holds: $names"
        return 1
    fi
    marked=$(zip_utf8_names "$zip_package" | LC_ALL=C sort | paste -sd '|' -)
    if [[ $marked != "$names" ]]; then
        why="names marked as UTF-8: ${marked:-none}"
        return 1
    fi
    guide=$(unzip -p "$zip_package" 使用说明.txt)
    if [[ $guide != $'\xEF\xBB\xBF'"Quorvel休息软件 使用说明"$'\r\n'* || $guide == *[^$'\r']$'\n'* ]]; then
        why="使用说明.txt is not UTF-8 with a byte-order mark and CR LF lines"
        return 1
    fi
    seen="quorvel.exe and 使用说明.txt, names marked UTF-8"
}

# The zip and the installer hold the very quorvel.exe this suite tests.
check_packaged_executables() {
    local tested in_zip in_msi
    [[ -f $msi_package ]] || { why="no $msi_package (./package.sh makes it)"; return 1; }
    tested=$(sha256 <"$exe")
    in_zip=$(unzip -p "$zip_package" quorvel.exe | sha256)
    rm -rf "$work/msi"
    msiextract -C "$work/msi" "$msi_package" >>"$QV_LOG" 2>&1
    in_msi=$(sha256 <"$work/msi/Quorvel/quorvel.exe" 2>/dev/null) || in_msi=none
    if [[ $in_zip != "$tested" || $in_msi != "$tested" ]]; then
        why="SHA-256 of the tested executable $tested, in the zip $in_zip, in the installer $in_msi"
        return 1
    fi
    seen="SHA-256 ${tested:0:16}... in both"
}

check_policy_template() {
    local file
    for file in quorvel.admx zh-CN/quorvel.adml en-US/quorvel.adml; do
        if ! xmllint --noout "$dist/PolicyDefinitions/$file" >>"$QV_LOG" 2>&1; then
            why="$dist/PolicyDefinitions/$file is missing or not well-formed"
            return 1
        fi
    done
}

# msiexec /i /qn installs for all users: the program, the shortcut, one entry with its icon.
check_msi_install() {
    local icon
    run_msiexec /i "$(windows_path "$msi_package")" /qn || return 1
    cmp -s "$exe" "$(installed_dir)/quorvel.exe" || { why="no quorvel.exe, or another, in $(installed_dir)"; return 1; }
    [[ -n $(start_menu_shortcut) ]] || { why="no Quorvel.lnk in a Start menu"; return 1; }
    expect_one_entry "$version" || return 1
    icon=$(registry_value "$(product_key)" ProductIcon)
    if ! cmp -s "$root/assets/quorvel.ico" "$WINEPREFIX/drive_c/$(tr '\\' / <<<"${icon#C:\\}")"; then
        why="the entry's icon \"$icon\" is not the program's"
        return 1
    fi
    seen="installed in $(installed_dir), shortcut $(basename "$(start_menu_shortcut)"), entry of $version with icon $icon"
}

# The key of the installed product among the installer's products.
product_key() {
    timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>>"$QV_LOG" | tr -d '\r' |
        awk '/^HKEY_/ { key = $0 } $1 == "ProductName" && $3 == "Quorvel" { print key; exit }'
}

# start_installed_program [settings line...]: the Start menu's shortcut names the installed
# program and its folder; the program started so (in that folder, as the shell starts it, with a
# settings file of the lines given there) shows its welcome window, writes its own path as the
# autostart value, and hides the welcome window again.
start_installed_program() {
    local link autostart
    link=$(start_menu_shortcut)
    [[ -n $link ]] || { why="no shortcut"; return 1; }
    if ! strings -n 6 "$link" | grep -qFx "$installed_exe_path" ||
        ! strings -e l -n 6 "$link" | grep -qFx "${installed_exe_path%\\*}\\"; then
        why="the shortcut does not name $installed_exe_path in its folder: $(strings -n 6 "$link" | paste -sd ' ' -)"
        return 1
    fi
    if (($#)); then settings_file "$@" >"$(installed_dir)/qv10cfg"; fi
    (cd "$(installed_dir)" && exec wine "$installed_exe_path") >>"$program_log" 2>&1 &
    program_pid=$!
    expect_message_box 'welcome!' '欢迎您使用Quorvel。。。' 120 || return 1
    watch_window "$main_class" || return 1
    qv_driver click 'welcome!' OK >/dev/null || { why="could not click OK"; return 1; }
    watch_shown 60 "the welcome window (class $main_class) to show" || return 1
    qv_screenshot "$out/e2e-installed-welcome.png"
    autostart=$(registry_value "HKLM\\$run_key" Quorvel)
    if [[ $autostart != "$installed_exe_path" ]]; then
        why="the autostart value is \"$autostart\", expected $installed_exe_path"
        return 1
    fi
    watch_ends 60 "the welcome window to hide" || return 1
    seen="autostart value $autostart"
}

# check_installed_settings_saved [line...]: after the log-off, the installed program's settings
# file, in its folder or the user's, holds the lines given.
check_installed_settings_saved() {
    local line
    settings_file_found=$(find "$(installed_dir)" "$WINEPREFIX/drive_c/users" -name qv10cfg 2>/dev/null | head -n 1)
    [[ -n $settings_file_found ]] || { why="no qv10cfg written by the installed program"; return 1; }
    for line in "$@"; do
        if ! tr -d '\r' <"$settings_file_found" | grep -qFx -- "$line"; then
            why="$settings_file_found lacks \"$line\": $(tr -d '\r' <"$settings_file_found" | tail -n +2 | paste -sd ' ' -)"
            return 1
        fi
    done
    seen="${settings_file_found#"$WINEPREFIX/"}"
}

# A higher version, built from the same executable, replaces the installed one: one entry remains.
# The lower version then refuses to go over it. (Wine removes the older version without telling it
# that it is being upgraded, so its autostart values go too; Windows keeps them.)
check_msi_upgrade() {
    local packaging_log=$work/make-msi.log
    if ! "$root/packaging/make-msi.sh" "$exe" "$higher_version" "$higher_msi" >"$packaging_log" 2>&1; then
        why="make-msi.sh $higher_version failed: $(tail -n 3 "$packaging_log")"
        return 1
    fi
    run_msiexec /i "$(windows_path "$higher_msi")" /qn || return 1
    expect_one_entry "$higher_version" || return 1
    cmp -s "$exe" "$(installed_dir)/quorvel.exe" || { why="quorvel.exe gone or changed by the upgrade"; return 1; }
    if run_msiexec /i "$(windows_path "$msi_package")" /qn; then
        why="version $version installed over $higher_version"
        return 1
    fi
    expect_one_entry "$higher_version" || return 1
    seen="one entry, $higher_version; $version refused after it (${why#*ended with })"
    why=""
}

# msiexec /x /qn removes the program, its shortcut, its entry and the autostart values under both
# Run keys, and leaves the settings and day files.
check_msi_uninstall() {
    local day_file key
    [[ -n $settings_file_found ]] || { why="no settings file seen before"; return 1; }
    day_file=$(dirname "$settings_file_found")/qv10hist
    [[ -f $day_file ]] || echo "a day of records" >"$day_file"
    # The program writes the machine's Run key (again at its next start after Wine's upgrade), or
    # the user's where the machine's cannot be written.
    timeout 60 wine reg add "HKLM\\$run_key" /v Quorvel /d "$installed_exe_path" /f >>"$QV_LOG" 2>&1
    timeout 60 wine reg add "HKCU\\$run_key" /v Quorvel /d "$installed_exe_path" /f >>"$QV_LOG" 2>&1
    run_msiexec /x "$(windows_path "$higher_msi")" /qn || return 1
    [[ ! -e $(installed_dir)/quorvel.exe ]] || { why="quorvel.exe is still there"; return 1; }
    [[ -z $(start_menu_shortcut) ]] || { why="the shortcut is still there"; return 1; }
    [[ -z $(installed_entries) ]] || { why="still in the installed programs: $(installed_entries)"; return 1; }
    for key in HKLM HKCU; do
        if [[ -n $(registry_value "$key\\$run_key" Quorvel) ]]; then
            why="the autostart value under $key is still there"
            return 1
        fi
    done
    [[ -f $settings_file_found && -f $day_file ]] && return 0
    why="the settings file or the day file was removed"
    return 1
}

# set_policy <name=value>...: DWORD values of the policy key.
set_policy() {
    local pair
    for pair in "$@"; do
        timeout 60 wine reg add "$policy_key" /v "${pair%%=*}" /t REG_DWORD /d "${pair#*=}" /f >>"$QV_LOG" 2>&1 ||
            { why="could not write the policy value $pair"; return 1; }
    done
}

remove_policy() { timeout 60 wine reg delete "$policy_key" /f >>"$QV_LOG" 2>&1; }

# check_locked_control <class> <title>: the visible control of that class and title (the value the
# policy gives) in the settings window is greyed.
check_locked_control() {
    local control description
    control=$(settings_control "$1" "$2")
    [[ -n $control ]] || { why="no $1 \"$2\" on the page"; return 1; }
    description=$(qv_driver info "$control")
    expect_fields "$description" enabled=0
}

# The radio button of the mode $1 (0 to 3) is checked, and every mode's button has the enabled
# state $2.
check_mode_buttons() {
    local buttons line hwnd i=0 checked
    buttons=$(qv_driver children "$settings" | grep $'\tvisible=1\t.*\tclass=Button\ttitle=.*模式(')
    [[ -n $buttons ]] || { why="no mode buttons showing"; return 1; }
    while IFS= read -r line; do
        hwnd=$(field "$line" hwnd)
        checked=$(qv_driver send "$hwnd" 0x00F0 0 0 | cut -d' ' -f2)    # BM_GETCHECK
        if [[ $(field "$line" enabled) != "$2" ]] || { ((i == $1)) && [[ $checked != 1 ]]; } ||
            { ((i != $1)) && [[ $checked != 0 ]]; }; then
            why="mode button $i: enabled=$(field "$line" enabled), checked=$checked (expected mode $1 checked, enabled=$2)"
            return 1
        fi
        i=$((i + 1))
    done <<<"$buttons"
    ((i == 4)) && return 0
    why="$i mode buttons on the page"
    return 1
}

# Shows the settings window's page $1 by selecting its tab as the tab control does on a click
# (TCM_SETCURFOCUS selects and notifies the window): these checks are about the pages, not about
# reaching them, which the settings window's own checks walk with the keyboard.
select_settings_page() {
    local tabs index
    tabs=$(settings_control SysTabControl32)
    [[ -n $tabs ]] || { why="no tab control in the settings window"; return 1; }
    for index in "${!settings_pages[@]}"; do
        [[ ${settings_pages[index]} == "$1" ]] && break
    done
    qv_driver send "$tabs" 0x1330 "$index" 0 >/dev/null
    [[ $(current_tab "$tabs") == "$index" ]] && return 0
    why="tab $(current_tab "$tabs") selected, not tab $index (page $1)"
    return 1
}

# The settings window opens on page 7, where "随系统启动" is ticked and greyed.
check_policy_autostart_locked() {
    local box
    qv_screenshot_settled "$out/e2e-policy-autostart.png"
    check_locked_control Button 随系统启动 || return 1
    box=$(settings_control Button 随系统启动)
    [[ $(qv_driver send "$box" 0x00F0 0 0 | cut -d' ' -f2) == 1 ]] && return 0    # BM_GETCHECK
    why="随系统启动 is not ticked"
    return 1
}

# The settings window's plan (page 0) is the policy's, greyed, with "立即生效" greyed.
check_policy_plan_locked() {
    select_settings_page 0 || return 1
    qv_screenshot_settled "$out/e2e-policy-plan.png"
    check_locked_control ComboBox '*青少年方案(加强)' && check_locked_control Button 立即生效
}

check_policy_mode_locked() {
    select_settings_page 1 || return 1
    qv_screenshot_settled "$out/e2e-policy-mode.png"
    check_mode_buttons 3 0
}

# A new policy announced as Windows does after a refresh (WM_SETTINGCHANGE "Policy") reaches the
# open window: the mode changes and, without the lock, the buttons take input again.
check_policy_change() {
    local answer
    set_policy BreakMode=2 LockSettings=0 || return 1
    answer=$(qv_driver settingchange Policy) || { why="announcing: $answer"; return 1; }
    qv_wait_for 30 "the policy's mode in the open window" check_mode_buttons 2 1 >/dev/null ||
        check_mode_buttons 2 1
}
