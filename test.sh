#!/usr/bin/env bash
# Runs every suite of Quorvel: installs the Debian packages that are missing, builds the Windows
# build (build/win) and the packages (./package.sh, into out/dist), and starts the end-to-end suite
# under Wine, which checks the packages too; while it runs, builds the unit tests natively
# (build/native) and with the address and undefined-behaviour sanitizers (build/sanitized, where the
# fuzz targets build from the same objects), runs them, and runs each fuzz target for a short
# smoke. Ends with the time of each stage and one SUMMARY line. Exit code 0 only when everything
# passed.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")" && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh

problems=()
unit="unit not run"
sanitized="sanitized unit not run"
e2e="e2e not run"
fuzz="fuzz smoke not run"
fuzz_seconds=12    # each fuzz target's smoke (four targets)
stages=()

# Runs the command given and adds its duration to the stage times under the name $1. While the
# end-to-end suite runs, the stages yield the processors to its programs (their checks wait for
# windows, whose timers a busy machine makes late); once it has ended, they take their share again
# (where the account may raise a priority).
timed() {
    local name=$1 started=$SECONDS status=0
    shift
    if [[ -n $e2e_pid ]] && kill -0 "$e2e_pid" 2>/dev/null; then
        renice 10 -p $$ >/dev/null
    else
        renice 0 -p $$ >/dev/null 2>&1 || true
    fi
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

# The end-to-end suite in the background, its output in its log; e2e_wait waits for it.
e2e_log=$QV_BUILD/logs/e2e.log
e2e_pid=""
e2e_start() {
    mkdir -p "$(dirname "$e2e_log")"
    tests/e2e/run-e2e.sh >"$e2e_log" 2>&1 &
    e2e_pid=$!
    echo "end-to-end tests: started (log: $e2e_log)"
}

# Waits for the end-to-end suite, prints its output and sets $e2e to the counts from its last line;
# its own time goes to the stage times.
e2e_wait() {
    local counts
    wait "$e2e_pid" || true
    e2e_pid=""
    echo "end-to-end tests:"
    cat "$e2e_log"
    stages+=("e2e $(sed -n 's/^e2e time: //p' "$e2e_log")")
    counts=$(sed -n 's/^E2E: \([0-9]* passed, [0-9]* failed\)$/\1/p' "$e2e_log" | tail -n 1)
    if [[ -n $counts ]]; then
        e2e="e2e $counts"
    else
        problems+=("the end-to-end suite gave no count")
    fi
}

# An interrupted run ends the end-to-end suite too (it stops what it started).
e2e_stop() {
    [[ -z $e2e_pid ]] || kill "$e2e_pid" 2>/dev/null || true
}

# Runs each fuzz target for $fuzz_seconds on the sanitized build; sets $fuzz to the inputs run.
fuzz_smoke() {
    local log=$QV_BUILD/logs/fuzz-smoke.log status=0
    echo "fuzz smoke:"
    QV_FUZZ_BUILD=$QV_BUILD/sanitized QV_FUZZ_SECONDS=$fuzz_seconds tests/fuzz/run.sh 2>&1 | tee "$log" || status=$?
    fuzz="fuzz smoke $(awk '/^fuzz_/ { target = $1; sub(":", "", target) } /^  inputs run:/ { sub(";", "", $3); printf "%s%s %s inputs", sep, target, $3; sep = ", " }' "$log")"
    ((status == 0)) || problems+=("the fuzz smoke found a fault (see $log)")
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

trap e2e_stop EXIT
trap 'exit 130' INT TERM
timed install qv_install_missing "${QV_TEST_PACKAGES[@]}"
if timed "Windows build" qv_build_windows; then
    timed packages make_packages
    e2e_start
else
    problems+=("Windows build failed")
fi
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
if timed "fuzz build" qv_build_sanitized fuzz-targets "$(qv_fuzz_targets | paste -sd ' ' -)"; then
    timed "fuzz smoke" fuzz_smoke
else
    problems+=("fuzz build failed")
fi
[[ -z $e2e_pid ]] || timed "e2e wait" e2e_wait

echo "time: $SECONDS s ($(printf '%s, ' "${stages[@]}" | sed 's/, $//'))"
summary="SUMMARY: $unit; $sanitized; $fuzz; $e2e"
for problem in "${problems[@]}"; do
    summary+="; $problem"
done
echo "$summary"
[[ ${#problems[@]} -eq 0 && $unit =~ \ 0\ failed$ && $sanitized =~ \ 0\ failed$ && $e2e =~ \ 0\ failed$ ]]
