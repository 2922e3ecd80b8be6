# Sourced by test.sh and run.sh: the Debian packages Quorvel needs, installed when missing, and
# the two CMake builds. The caller sets QV_ROOT (the repository) and QV_BUILD (the build folder).

# What building and running quorvel.exe under Wine needs.
QV_RUN_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 xvfb fonts-wqy-zenhei imagemagick)
# What ./package.sh needs besides: wixl (msitools) for the installer, zip for the portable package,
# osslsigncode to sign them when a certificate is given.
QV_PACKAGE_PACKAGES=("${QV_RUN_PACKAGES[@]}" wixl msitools zip osslsigncode)
# What the unit tests and the end-to-end suite need besides, with the checks of the packages
# (unzip lists the zip, xmllint reads the policy template, openssl makes the throw-away signing
# certificate, python3-yaml reads the winget manifests).
QV_TEST_PACKAGES=("${QV_PACKAGE_PACKAGES[@]}" g++ libgtest-dev googletest xdotool xcompmgr unzip libxml2-utils
    openssl python3-yaml)
# What the fuzz build of tests/fuzz/run.sh needs: clang with libFuzzer and the sanitizers'
# runtime, and the unit tests, whose file tables are the fuzzers' first inputs.
QV_FUZZ_PACKAGES=(cmake make clang libclang-rt-dev g++ libgtest-dev googletest)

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

# qv_build NAME DIR TARGET [cmake options...]: configures and builds TARGET (all: everything) into
# DIR, with the output in $QV_BUILD/logs/NAME.log; prints the end of it when the build fails.
qv_build() {
    local name=$1 dir=$2 target=$3 log=$QV_BUILD/logs/$1.log
    shift 3
    mkdir -p "$(dirname "$log")"
    if { cmake -S "$QV_ROOT" -B "$dir" "$@" && cmake --build "$dir" --target "$target" -j2; } >"$log" 2>&1; then
        echo "build $name: ok"
    else
        echo "build $name: FAILED; end of $log:"
        tail -n 40 "$log"
        return 1
    fi
}

qv_build_windows() {
    qv_build windows "$QV_BUILD/win" all -DCMAKE_TOOLCHAIN_FILE="$QV_ROOT/cmake/mingw-w64-x86_64.cmake"
}

qv_build_native() {
    qv_build native "$QV_BUILD/native" all
}

# The unit tests alone, with the sanitizers.
qv_build_sanitized() {
    qv_build sanitized "$QV_BUILD/sanitized" unit_tests -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
}

# The fuzz targets of tests/fuzz, instrumented and sanitized, in a build of their own.
qv_build_fuzz() {
    qv_build fuzz "$QV_BUILD/fuzz" -DQV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# The version of the program: the one in project(Quorvel VERSION ...) of CMakeLists.txt.
qv_version() {
    sed -n 's/^project(Quorvel VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$QV_ROOT/CMakeLists.txt"
}
