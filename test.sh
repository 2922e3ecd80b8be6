#!/usr/bin/env bash
# Runs every suite of Quorvel: installs the Debian packages that are missing, builds the native
# build (build/native) and the Windows build (build/win), makes the packages (./package.sh, into
# out/dist), runs the unit tests and the end-to-end suite under Wine, which checks the packages too,
# and ends with one SUMMARY line. Exit code 0 only when everything passed.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")" && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source tests/e2e/build-env.sh

problems=()
unit="unit not run"
e2e="e2e not run"

# Runs the unit tests, showing the failures; sets $unit to the counts.
run_unit_tests() {
    local log=$QV_BUILD/logs/unit.log status=0 passed failed
    echo "unit tests:"
    timeout 600 "$QV_BUILD/native/unit_tests" --gtest_brief=1 2>&1 | tee "$log" || status=$?
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log")
    failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below:$/\1/p' "$log")
    unit="unit ${passed:-0} passed, ${failed:-0} failed"
    if ((status != 0)) && [[ -z $failed ]]; then
        problems+=("unit_tests ended with exit code $status")
    fi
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

# The packages of out/dist, from the Windows build; the end-to-end suite checks them.
make_packages() {
    local log=$QV_BUILD/logs/package.log
    if ./package.sh >"$log" 2>&1; then
        echo "packages: ok ($(find out/dist -maxdepth 1 -type f -printf '%f ' | sed 's/ $//'))"
    else
        echo "packages: FAILED; end of $log:"
        tail -n 20 "$log"
        problems+=("package.sh failed")
    fi
}

qv_install_missing "${QV_TEST_PACKAGES[@]}"
if qv_build_native; then
    run_unit_tests
else
    problems+=("native build failed")
fi
if qv_build_windows; then
    make_packages
    run_e2e
else
    problems+=("Windows build failed")
fi

echo "time: $SECONDS s"
summary="SUMMARY: $unit; $e2e"
for problem in "${problems[@]}"; do
    summary+="; $problem"
done
echo "$summary"
[[ ${#problems[@]} -eq 0 && $unit =~ \ 0\ failed$ && $e2e =~ \ 0\ failed$ ]]
