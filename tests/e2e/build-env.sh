# Sourced by test.sh and run.sh: the Debian packages Quorvel needs, installed when missing, and
# the two CMake builds. The caller sets QV_ROOT (the repository) and QV_BUILD (the build folder).

# What building and running quorvel.exe under Wine needs.
QV_RUN_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 xvfb fonts-wqy-zenhei imagemagick)
# What ./package.sh needs besides: wixl (msitools) for the installer, zip for the portable package.
QV_PACKAGE_PACKAGES=("${QV_RUN_PACKAGES[@]}" wixl msitools zip)
# What the unit tests and the end-to-end suite need besides, with the checks of the packages
# (unzip lists the zip, xmllint reads the policy template).
QV_TEST_PACKAGES=("${QV_PACKAGE_PACKAGES[@]}" g++ libgtest-dev googletest xdotool xcompmgr unzip libxml2-utils)

qv_installed() {
    [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]
}

# Installs the packages given that are not installed yet, quietly; apt's output goes to a log.
qv_install_missing() {
    local package missing=() sudo=() log=$QV_BUILD/logs/apt.log
    for package in "$@"; do
        qv_installed "$package" || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    [[ $EUID -eq 0 ]] || sudo=(sudo)
    mkdir -p "$(dirname "$log")"
    echo "installing ${missing[*]} (log: $log)"
    if ! { "${sudo[@]}" apt-get -qq update &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -y install "${missing[@]}"; } >>"$log" 2>&1; then
        echo "apt-get failed; end of $log:"
        tail -n 20 "$log"
        return 1
    fi
}

# qv_build NAME DIR [cmake options...]: configures and builds into DIR, with the output in
# $QV_BUILD/logs/NAME.log; prints the end of it when the build fails.
qv_build() {
    local name=$1 dir=$2 log=$QV_BUILD/logs/$1.log
    shift 2
    mkdir -p "$(dirname "$log")"
    if { cmake -S "$QV_ROOT" -B "$dir" "$@" && cmake --build "$dir" -j2; } >"$log" 2>&1; then
        echo "build $name: ok"
    else
        echo "build $name: FAILED; end of $log:"
        tail -n 40 "$log"
        return 1
    fi
}

qv_build_windows() {
    qv_build windows "$QV_BUILD/win" -DCMAKE_TOOLCHAIN_FILE="$QV_ROOT/cmake/mingw-w64-x86_64.cmake"
}

qv_build_native() {
    qv_build native "$QV_BUILD/native"
}

# The version of the program: the one in project(Quorvel VERSION ...) of CMakeLists.txt.
qv_version() {
    sed -n 's/^project(Quorvel VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$QV_ROOT/CMakeLists.txt"
}
