# Sourced by the scripts that build (run.sh, test.sh, package.sh, tests/fuzz/run.sh, the benchmarks
# under Wine): the Debian packages Quorvel needs, installed when missing, and the CMake builds. The
# caller sets QV_ROOT (the repository) and QV_BUILD (the build folder).

# What building and running quorvel.exe under Wine needs.
QV_RUN_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 xvfb fonts-wqy-zenhei imagemagick)
# What ./package.sh needs besides: wixl (msitools) for the installer, zip for the portable package,
# osslsigncode to sign them when a certificate is given.
QV_PACKAGE_PACKAGES=("${QV_RUN_PACKAGES[@]}" wixl msitools zip osslsigncode)
# What the fuzz build of tests/fuzz/run.sh needs: clang with libFuzzer and the sanitizers'
# runtime, and the unit tests, whose file tables are the fuzzers' first inputs.
QV_FUZZ_PACKAGES=(cmake make clang libclang-rt-dev g++ libgtest-dev googletest)
# What the unit tests, the fuzz smoke and the end-to-end suite need besides, with the checks of the
# packages (unzip lists the zip, xmllint reads the policy template, openssl makes the throw-away
# signing certificate, python3-yaml reads the winget manifests).
QV_TEST_PACKAGES=("${QV_PACKAGE_PACKAGES[@]}" "${QV_FUZZ_PACKAGES[@]}" xdotool xcompmgr unzip libxml2-utils
    openssl python3-yaml)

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

# qv_build NAME DIR TARGETS [cmake options...]: configures DIR and builds the TARGETS (names
# separated by spaces; all: everything) there, with the output in $QV_BUILD/logs/NAME.log; prints the
# end of it when the build fails. The sources compile in batches of eight, each batch one unit of
# its own (a unity build): the headers they share are read once per batch, which halves the time of
# a whole build.
qv_build() {
    local name=$1 dir=$2 targets=$3 log=$QV_BUILD/logs/$1.log
    shift 3
    mkdir -p "$(dirname "$log")"
    if { cmake -S "$QV_ROOT" -B "$dir" -DCMAKE_UNITY_BUILD=ON "$@" && cmake --build "$dir" --target $targets -j2; } >"$log" 2>&1; then
        echo "build $name: ok"
    else
        echo "build $name: FAILED; end of $log:"
        tail -n 40 "$log"
        return 1
    fi
}

# The Windows build: quorvel.exe and the end-to-end suite's driver unless other targets are given
# (the benchmarks under Wine name theirs).
qv_build_windows() {
    qv_build windows "$QV_BUILD/win" "${*:-quorvel qvdriver}" -DCMAKE_TOOLCHAIN_FILE="$QV_ROOT/cmake/mingw-w64-x86_64.cmake"
}

# The native build: the unit tests unless other targets are given (such as the benchmarks).
qv_build_native() {
    qv_build native "$QV_BUILD/native" "${*:-unit_tests}"
}

# The names of the fuzz targets, from tests/fuzz/*.cpp.
qv_fuzz_targets() {
    local source
    for source in "$QV_ROOT"/tests/fuzz/*.cpp; do
        basename "$source" .cpp
    done
}

# qv_build_sanitized [NAME TARGETS]: the sanitized build (clang, unoptimised, instrumented for the
# fuzzer too): the unit tests, or the targets given, such as the fuzz targets, which build in the
# same folder from the same objects.
qv_build_sanitized() {
    qv_build "${1:-sanitized}" "$QV_BUILD/sanitized" "${2:-unit_tests}" \
        -DQV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
}

# The same, optimised for long fuzz runs, in a build of its own: the unit tests (which write the
# first inputs) and the fuzz targets.
qv_build_fuzz() {
    qv_build fuzz "$QV_BUILD/fuzz" "unit_tests $(qv_fuzz_targets | paste -sd ' ' -)" \
        -DQV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# The version of the program: the one in project(Quorvel VERSION ...) of CMakeLists.txt.
qv_version() {
    sed -n 's/^project(Quorvel VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$QV_ROOT/CMakeLists.txt"
}
