#!/usr/bin/env bash
# Runs every suite of Quorvel: installs the Debian packages that are missing, builds the native
# build (build/native), the unit tests with the address and undefined-behaviour sanitizers
# (build/sanitized) and the Windows build (build/win), makes the packages (./package.sh, into
# out/dist), runs the unit tests in both native builds and the end-to-end suite under Wine, which
# checks the packages too, and ends with the time of each stage and one SUMMARY line.
# Exit code 0 only when everything passed.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")" && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source tests/e2e/build-env.sh

problems=()
unit="unit not run"
sanitized="sanitized unit not run"
e2e="e2e not run"
stages=()

# Runs the command given and adds its duration to the stage times under the name $1.
timed() {
    local name=$1 started=$SECONDS status=0
    shift
    "$@" || status=$?
    stages+=("$name $((SECONDS - started)) s")
    return $status
}

# run_unit_tests <result variable> <label> <test binary>: runs the unit tests, showing the
# failures; sets the variable to the label and the counts.
run_unit_tests() {
    local -n result=$1
    local label=$2 log=$QV_BUILD/logs/$2.log status=0 passed failed
    echo "$label tests:"
    timeout 900 "$3" --gtest_brief=1 2>&1 | tee "$log" || status=$?
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
    failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
    result="$label ${passed:-0} passed, ${failed:-0} failed"
    if ((status != 0)) && [[ -z $failed ]]; then
        problems+=("$label tests ended with exit code $status (see $log)")
    fi
}

# The sanitizers stop at the first fault they find; a return address kept on a fake stack shows
# a pointer to a local that outlived its function.
run_sanitized_unit_tests() {
    ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=1:halt_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_unit_tests sanitized "sanitized unit" "$QV_BUILD/sanitized/unit_tests"
}

# Runs the end-to-end suite; sets $e2e to the counts from its last line.
run_e2e() {
    local log=$QV_BUILD/logs/e2e.log counts
    echo "end-to-end tests:"
    tests/e2e/run-e2e.sh 2>&1 | tee "$log" || true
    counts=$(sed -n 's/^E2E: \([0-9]* passed, [0-9]* failed\)$/\1/p' "$log" | tail -n 1)
    if [[ -n $counts ]]; then
        e2e="e2e $counts"
    else
        problems+=("the end-to-end suite gave no count")
    fi
}

# package.sh signs with a throw-away self-signed code-signing certificate, made anew for every run,
# and writes the winget manifests for an address of the reserved domain .test; the end-to-end suite
# checks both.
use_test_signing() {
    local folder=$QV_BUILD/signing
    mkdir -p "$folder"
    QV_SIGN_PASSWORD=$(openssl rand -hex 16)
    export QV_SIGN_PASSWORD QV_SIGN_PFX=$folder/test.pfx
    export QV_DOWNLOAD_URL=https://downloads.quorvel.test/$(qv_version)
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quorvel test signing" \
        -addext extendedKeyUsage=codeSigning -keyout "$folder/key.pem" -out "$folder/certificate.pem" &&
        openssl pkcs12 -export -inkey "$folder/key.pem" -in "$folder/certificate.pem" -out "$QV_SIGN_PFX" \
            -passout env:QV_SIGN_PASSWORD
}

# The packages of out/dist, from the Windows build; the end-to-end suite checks them.
make_packages() {
    local log=$QV_BUILD/logs/package.log
    if use_test_signing >"$log" 2>&1 && ./package.sh >>"$log" 2>&1; then
        echo "packages: ok ($(find out/dist -maxdepth 1 -type f -printf '%f ' | sed 's/ $//'))"
    else
        echo "packages: FAILED; end of $log:"
        tail -n 20 "$log"
        problems+=("package.sh failed")
    fi
}

timed install qv_install_missing "${QV_TEST_PACKAGES[@]}"
if timed "native build" qv_build_native; then
    timed "unit tests" run_unit_tests unit unit "$QV_BUILD/native/unit_tests"
else
    problems+=("native build failed")
fi
if timed "sanitized build" qv_build_sanitized; then
    timed "sanitized unit tests" run_sanitized_unit_tests
else
    problems+=("sanitized build failed")
fi
if timed "Windows build" qv_build_windows; then
    timed packages make_packages
    timed e2e run_e2e
else
    problems+=("Windows build failed")
fi

echo "time: $SECONDS s ($(printf '%s, ' "${stages[@]}" | sed 's/, $//'))"
summary="SUMMARY: $unit; $sanitized; $e2e"
for problem in "${problems[@]}"; do
    summary+="; $problem"
done
echo "$summary"
[[ ${#problems[@]} -eq 0 && $unit =~ \ 0\ failed$ && $sanitized =~ \ 0\ failed$ && $e2e =~ \ 0\ failed$ ]]
