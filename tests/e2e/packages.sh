# Sourced by run-e2e.sh: checks of the packages that ./package.sh put in out/dist (the zip, the
# installer's tables and the installer under Wine's msiexec, the signatures, the winget manifests,
# the administrative template) and of the policy values the program reads. They use the suite's
# globals (why, seen, exe, work, out, program_pid, start_program, ...).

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
quoted_exe_path="\"$installed_exe_path\""    # the autostart value the installer writes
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
# The entry is looked for until it shows, for up to 30 s: on a loaded machine it was once not seen
# right after msiexec had ended.
expect_one_entry() {
    qv_wait_for 30 "the entry of $1" one_entry_of "$1" && return 0
    why="installed programs: $(installed_entries | paste -sd ';' - | sed 's/^$/no entry of Quorvel/') (expected one, version $1)"
    return 1
}

# Whether the installed programs hold exactly one entry of Quorvel, of version $1.
one_entry_of() { [[ $(installed_entries) == "$1|Quorvel" ]]; }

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

# The SHA-256 of a packaged executable as it was built: without the signature package.sh adds when
# it is given a certificate (check_signatures checks that one).
built_sha256() {
    rm -f "$work/unsigned.exe"
    if osslsigncode remove-signature -in "$1" -out "$work/unsigned.exe" >>"$QV_LOG" 2>&1; then
        sha256 <"$work/unsigned.exe"
    else
        sha256 <"$1" 2>/dev/null || echo none
    fi
}

# The executables of the zip and of the installer, in $work/zip and $work/msi.
unpack_packages() {
    rm -rf "$work/zip" "$work/msi"
    unzip -q -d "$work/zip" "$zip_package" quorvel.exe >>"$QV_LOG" 2>&1
    msiextract -C "$work/msi" "$msi_package" >>"$QV_LOG" 2>&1
}

# The zip and the installer hold the very quorvel.exe this suite tests.
check_packaged_executables() {
    local tested in_zip in_msi
    [[ -f $msi_package ]] || { why="no $msi_package (./package.sh makes it)"; return 1; }
    unpack_packages
    tested=$(sha256 <"$exe")
    in_zip=$(built_sha256 "$work/zip/quorvel.exe")
    in_msi=$(built_sha256 "$work/msi/Quorvel/quorvel.exe")
    if [[ $in_zip != "$tested" || $in_msi != "$tested" ]]; then
        why="SHA-256 of the tested executable $tested, in the zip $in_zip, in the installer $in_msi"
        return 1
    fi
    seen="SHA-256 ${tested:0:16}... in both"
}

# Signed exactly when package.sh was given a certificate (test.sh gives it a throw-away one): the
# executable in the zip and in the installer, and the installer, each verified against that
# certificate alone.
check_signatures() {
    local file name certificate=$work/signing.pem signed=() unsigned=()
    unpack_packages
    if [[ -n ${QV_SIGN_PFX:-} ]] &&
        ! QV_SIGN_PASSWORD=${QV_SIGN_PASSWORD:-} openssl pkcs12 -in "$QV_SIGN_PFX" -passin env:QV_SIGN_PASSWORD -nokeys \
            -clcerts -out "$certificate" >>"$QV_LOG" 2>&1; then
        why="cannot read the certificate of $QV_SIGN_PFX"
        return 1
    fi
    for file in "$work/zip/quorvel.exe" "$work/msi/Quorvel/quorvel.exe" "$msi_package"; do
        name=${file#"$work/"}
        name=${name#"$dist/"}
        rm -f "$work/signature.der"
        if [[ -n ${QV_SIGN_PFX:-} ]] && osslsigncode verify -CAfile "$certificate" -in "$file" >>"$QV_LOG" 2>&1; then
            signed+=("$name")
        elif osslsigncode extract-signature -in "$file" -out "$work/signature.der" >>"$QV_LOG" 2>&1; then
            signed+=("$name (not by the certificate given)")
        else
            unsigned+=("$name")
        fi
    done
    if [[ -n ${QV_SIGN_PFX:-} ]]; then
        seen="verified: ${signed[*]}"
        [[ ${#unsigned[@]} == 0 && "${signed[*]}" != *"not by"* ]] && return 0
        why="with the certificate $QV_SIGN_PFX, unsigned: ${unsigned[*]:-none}; signed: ${signed[*]:-none}"
        return 1
    fi
    seen="no certificate given, nothing signed"
    ((${#signed[@]} == 0)) && return 0
    why="without a certificate, signed: ${signed[*]}"
    return 1
}

# summary_code_page <msi>: the code page of the installer's summary information (property 1 of the
# property set's first section, a 16-bit integer).
summary_code_page() {
    local stream=$work/summary.bin section count i id offset
    msiinfo extract "$1" $'\005SummaryInformation' >"$stream" 2>>"$QV_LOG" || return 1
    section=$(od -An -tu4 -j 44 -N4 "$stream" | tr -d ' ')
    count=$(od -An -tu4 -j $((section + 4)) -N4 "$stream" | tr -d ' ')
    for ((i = 0; i < count; i++)); do
        read -r id offset < <(od -An -tu4 -j $((section + 8 + 8 * i)) -N8 "$stream")
        if ((id == 1)); then
            od -An -tu2 -j $((section + offset + 4)) -N2 "$stream" | tr -d ' '
            return 0
        fi
    done
    return 1
}

# The installer's File table gives quorvel.exe the program's version and language, and its summary
# is in code page 936, with the language 2052 and the Chinese subject in that code page.
check_msi_tables() {
    local file_row code_page template subject
    file_row=$(msiinfo export "$msi_package" File | tr -d '\r' | awk -F'\t' '$1 == "quorvel.exe" { print $5 "|" $6 }')
    if [[ $file_row != "$version.0|2052" ]]; then
        why="the File table gives quorvel.exe the version|language \"$file_row\", expected $version.0|2052"
        return 1
    fi
    code_page=$(summary_code_page "$msi_package")
    template=$(msiinfo suminfo "$msi_package" | sed -n 's/^Template: //p')
    subject=$(msiinfo suminfo "$msi_package" | sed -n 's/^Subject: //p' | iconv -f GBK -t UTF-8 2>/dev/null)
    seen="file version $version.0, language 2052; summary code page $code_page, template $template, subject $subject"
    [[ $code_page == 936 && $template == "x64;2052" && $subject == Quorvel休息软件 ]] && return 0
    why=$seen
    return 1
}

# The winget manifests, one line of "key=value" for each value the checks look at, from each file
# as a YAML reader reads it (a file that does not parse fails).
winget_values() {
    /usr/bin/python3 - "$@" <<'PYTHON'
import sys, yaml
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        manifest = yaml.safe_load(f)
    kind = manifest["ManifestType"]
    for key in ("PackageIdentifier", "PackageVersion", "ManifestVersion", "DefaultLocale", "PackageLocale", "Publisher"):
        if key in manifest:
            print(f"{kind}.{key}={manifest[key]}")
    for installer in manifest.get("Installers", []):
        entry = {**manifest, **installer}  # the values at the top are every installer's defaults
        for key in ("Architecture", "InstallerType", "Scope", "InstallerUrl", "InstallerSha256", "ProductCode"):
            print(f"{kind}.{key}={entry.get(key)}")
PYTHON
}

# With QV_DOWNLOAD_URL, package.sh wrote the version, installer and default-locale manifests of the
# installer: they parse, name the same package and version, and the installer's SHA-256, product
# code and address. Without it, it wrote none.
check_winget_manifests() {
    local folder=$dist/winget package=Quorvel.Quorvel values expected product_code kind line
    if [[ -z ${QV_DOWNLOAD_URL:-} ]]; then
        seen="no QV_DOWNLOAD_URL, no manifests"
        [[ ! -e $folder ]] && return 0
        why="manifests in $folder without QV_DOWNLOAD_URL"
        return 1
    fi
    values=$(winget_values "$folder/$package.yaml" "$folder/$package.installer.yaml" "$folder/$package.locale.zh-CN.yaml" 2>&1) ||
        { why="the manifests do not parse: $(tail -n 1 <<<"$values")"; return 1; }
    product_code=$(msiinfo export "$msi_package" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')
    expected=("installer.InstallerSha256=$(sha256 <"$msi_package" | tr a-f A-F)" "installer.ProductCode=$product_code"
        "installer.InstallerUrl=${QV_DOWNLOAD_URL%/}/$(basename "$msi_package")" installer.InstallerType=msi
        installer.Architecture=x64 installer.Scope=machine version.DefaultLocale=zh-CN
        defaultLocale.PackageLocale=zh-CN defaultLocale.Publisher=Quorvel)
    for kind in version defaultLocale installer; do
        expected+=("$kind.PackageIdentifier=$package" "$kind.PackageVersion=$version" "$kind.ManifestVersion=1.12.0")
    done
    for line in "${expected[@]}"; do
        if ! grep -qxF -- "$line" <<<"$values"; then
            why="expected $line, the manifests say: $(grep -F "${line%%=*}=" <<<"$values" | paste -sd ' ' -)"
            return 1
        fi
    done
    seen="SHA-256 and product code $product_code of the installer"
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
    expect_installed_exe || return 1
    [[ -n $(start_menu_shortcut) ]] || { why="no Quorvel.lnk in a Start menu"; return 1; }
    expect_one_entry "$version" || return 1
    icon=$(registry_value "$(product_key)" ProductIcon)
    if ! cmp -s "$root/assets/quorvel.ico" "$WINEPREFIX/drive_c/$(tr '\\' / <<<"${icon#C:\\}")"; then
        why="the entry's icon \"$icon\" is not the program's"
        return 1
    fi
    seen="installed in $(installed_dir), shortcut $(basename "$(start_menu_shortcut)"), entry of $version with icon $icon"
}

# msiexec /i /qn (AUTOSTART by default 1) wrote the machine's autostart value, the installed program's
# path in quotes.
check_msi_autostart_value() {
    local value
    value=$(registry_value "HKLM\\$run_key" Quorvel)
    seen="HKLM autostart value $value"
    [[ $value == "$quoted_exe_path" ]] && return 0
    why="the machine's autostart value is \"$value\", expected $quoted_exe_path"
    return 1
}

# The installed quorvel.exe is the one this suite tests (signed or not).
expect_installed_exe() {
    [[ $(built_sha256 "$(installed_dir)/quorvel.exe") == "$(sha256 <"$exe")" ]] && return 0
    why="${1:-no quorvel.exe, or another, in $(installed_dir)}"
    return 1
}

# The key of the installed product among the installer's products.
product_key() {
    timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>>"$QV_LOG" | tr -d '\r' |
        awk '/^HKEY_/ { key = $0 } $1 == "ProductName" && $3 == "Quorvel" { print key; exit }'
}

# start_installed_program [settings line...]: the Start menu's shortcut names the installed
# program and its folder; the program started so (in that folder, as the shell starts it, with a
# settings file of the lines given there, where older versions kept it) shows its welcome window,
# writes its own quoted path as the autostart value, and hides the welcome window again.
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
    if [[ $autostart != "$quoted_exe_path" ]]; then
        why="the autostart value is $autostart, expected $quoted_exe_path"
        return 1
    fi
    watch_ends 60 "the welcome window to hide" || return 1
    seen="autostart value $autostart"
}

# check_installed_settings_saved [line...]: after the log-off, the installed program's settings
# file, in the user's application data (taken over from the program's folder), holds the lines given.
check_installed_settings_saved() {
    local line
    settings_file_found=$(per_user_settings)
    [[ -n $settings_file_found ]] || { why="no Quorvel\\qv10cfg under the users' AppData\\Roaming"; return 1; }
    for line in "$@"; do
        if ! tr -d '\r' <"$settings_file_found" | grep -qFx -- "$line"; then
            why="$settings_file_found lacks \"$line\": $(tr -d '\r' <"$settings_file_found" | tail -n +2 | paste -sd ' ' -)"
            return 1
        fi
    done
    seen="${settings_file_found#"$WINEPREFIX/"}"
}

# At log-on the machine's Run value starts the installed program, and a C:\Program.exe planted beside
# Program Files does not run (as it would for the path without quotes). wineboot without an option
# is the log-on: it starts the Run values (-r does not). The session ends again.
check_logon_start() {
    local planted=$WINEPREFIX/drive_c/Program.exe
    plant_lookalike "$planted"
    timeout 120 wine wineboot >>"$QV_LOG" 2>&1 || { why="wineboot failed"; return 1; }
    if ! expect_message_box 'welcome!' '欢迎您使用Quorvel。。。' 120; then
        [[ ! -e $planted.ran ]] || why+="; C:\Program.exe ran: $(cat "$planted.ran")"
        return 1
    fi
    qv_driver click 'welcome!' OK >/dev/null || { why="could not click OK"; return 1; }
    expect_procs 1 || return 1
    if [[ -e $planted.ran ]]; then
        why="C:\Program.exe ran: $(cat "$planted.ran")"
        return 1
    fi
    rm -f "$planted"
    timeout 120 wine wineboot --end-session --shutdown >>"$QV_LOG" 2>&1 || true
    qv_wait_for 60 "quorvel.exe to end with the session" expect_procs 0 || return 1
    seen="the Run value $(registry_value "HKLM\\$run_key" Quorvel) started quorvel.exe alone"
}

# A higher version, built from the same executable, replaces the installed one: one entry remains,
# with the machine's autostart value, which the older version's removal took and the newer one wrote
# again. The lower version then refuses to go over it.
check_msi_upgrade() {
    local packaging_log=$work/make-msi.log
    if ! "$root/packaging/make-msi.sh" "$exe" "$higher_version" "$higher_msi" >"$packaging_log" 2>&1; then
        why="make-msi.sh $higher_version failed: $(tail -n 3 "$packaging_log")"
        return 1
    fi
    run_msiexec /i "$(windows_path "$higher_msi")" /qn || return 1
    expect_one_entry "$higher_version" || return 1
    expect_installed_exe "quorvel.exe gone or changed by the upgrade" || return 1
    check_msi_autostart_value || return 1
    if run_msiexec /i "$(windows_path "$msi_package")" /qn; then
        why="version $version installed over $higher_version"
        return 1
    fi
    expect_one_entry "$higher_version" || return 1
    seen="one entry, $higher_version; $version refused after it (${why#*ended with })"
    why=""
}

# msiexec /x /qn removes the program, its shortcut, its entry and the machine's autostart value, as
# the program may have rewritten it, and leaves the settings and day files.
check_msi_uninstall() {
    local day_file
    [[ -n $settings_file_found ]] || { why="no settings file seen before"; return 1; }
    day_file=$(dirname "$settings_file_found")/qv10hist
    [[ -f $day_file ]] || echo "a day of records" >"$day_file"
    timeout 60 wine reg add "HKLM\\$run_key" /v Quorvel /d "$installed_exe_path" /f >>"$QV_LOG" 2>&1
    run_msiexec /x "$(windows_path "$higher_msi")" /qn || return 1
    expect_removed || return 1
    [[ -f $settings_file_found && -f $day_file ]] && return 0
    why="the settings file or the day file was removed"
    return 1
}

# The program, its shortcut, its entry and the machine's autostart value are gone.
expect_removed() {
    [[ ! -e $(installed_dir)/quorvel.exe ]] || { why="quorvel.exe is still there"; return 1; }
    [[ -z $(start_menu_shortcut) ]] || { why="the shortcut is still there"; return 1; }
    [[ -z $(installed_entries) ]] || { why="still in the installed programs: $(installed_entries)"; return 1; }
    [[ -z $(registry_value "HKLM\\$run_key" Quorvel) ]] && return 0
    why="the machine's autostart value is still there"
    return 1
}

# msiexec /i AUTOSTART=0 /qn installs the program without the machine's autostart value; msiexec /x
# removes it again.
check_msi_without_autostart() {
    run_msiexec /i "$(windows_path "$msi_package")" AUTOSTART=0 /qn || return 1
    expect_installed_exe || return 1
    expect_one_entry "$version" || return 1
    if [[ -n $(registry_value "HKLM\\$run_key" Quorvel) ]]; then
        why="the machine's autostart value is \"$(registry_value "HKLM\\$run_key" Quorvel)\""
        return 1
    fi
    run_msiexec /x "$(windows_path "$msi_package")" /qn && expect_removed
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
