#!/usr/bin/env bash
# Fuzzes the files Quorvel reads: installs what is missing, builds the fuzz targets of tests/fuzz
# (clang's libFuzzer with the address and undefined-behaviour sanitizers, build/fuzz), has the unit
# tests of that build write the files of their file tables out as the first inputs, and runs each
# target for a number of inputs, printing the inputs run, the time, the rate, the coverage and the
# findings.
#
#   tests/fuzz/run.sh [INPUTS] [TARGET...]    INPUTS per target, 1000000 by default; every target by default
#
# Environment: QV_FUZZ_SECONDS (each target stops after that many seconds too); QV_FUZZ_BUILD (a
# build folder that already holds the fuzz targets and the unit tests, used as it is: ./test.sh's
# smoke passes its sanitized build).
#
# A finding (a crash or a failed check) stops its target; the input is kept in
# <build>/findings/TARGET/ and the report names it. Each one belongs in the unit tests' file table.
# Exit code 0 only when every target ran without a finding.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export QV_ROOT QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh

inputs=${1:-1000000}
shift || true
# Each target's file: the unit tests that hold its file table, its dictionary (tests/fuzz/FILE.dict),
# and the longest input, past the part of the file the program reads (8 KiB of qv10cfg with its
# longest list of programs, 106 KiB in all; 64 KiB of qv10hist) so that inputs reach the limit;
# inputs take any length up to it from the start.
declare -A file_of=([fuzz_config]=qv10cfg [fuzz_config_reader]=qv10cfg [fuzz_dayfile]=qv10hist [fuzz_dayfile_reader]=qv10hist)
declare -A seed_tests=([qv10cfg]='Config.*' [qv10hist]='DayFile*.*')
declare -A max_len=([qv10cfg]=114688 [qv10hist]=73728)

fuzz=${QV_FUZZ_BUILD:-}
if [[ -z $fuzz ]]; then
    fuzz=$QV_BUILD/fuzz
    qv_install_missing "${QV_FUZZ_PACKAGES[@]}"
    qv_build_fuzz
fi

targets=("$@")
((${#targets[@]})) || mapfile -t targets < <(qv_fuzz_targets)
limits=(-runs="$inputs")
[[ -z ${QV_FUZZ_SECONDS:-} ]] || limits+=(-max_total_time="$QV_FUZZ_SECONDS")
findings=0
for target in "${targets[@]}"; do
    seeds=$fuzz/seeds/$target corpus=$fuzz/corpus/$target found=$fuzz/findings/$target log=$QV_BUILD/logs/$target.log
    rm -rf "$seeds"
    mkdir -p "$seeds" "$corpus" "$found" "$(dirname "$log")"
    file=${file_of[$target]:-}
    options=(-max_len="${max_len[$file]:-10000}")
    [[ ! -f tests/fuzz/$file.dict ]] || options+=(-dict="$QV_ROOT/tests/fuzz/$file.dict")
    # The settings reader keeps the program it started between inputs, so an input always leaves
    # memory behind, and looking for leaks after each one took nine tenths of its time; its leaks
    # are looked for at its end, and fuzz_config looks after every input (it ends the program).
    [[ $target != fuzz_config_reader ]] || options+=(-detect_leaks=0)
    if [[ -n $file ]]; then
        QV_FUZZ_SEEDS=$seeds "$fuzz/unit_tests" --gtest_filter="${seed_tests[$file]}" --gtest_brief=1 >/dev/null ||
            echo "  (unit tests failed while they wrote the seeds)"
    fi
    echo "$target: $(find "$seeds" -type f | wc -l) seed files from the unit tests, at most $inputs inputs${QV_FUZZ_SECONDS:+ or $QV_FUZZ_SECONDS s}"
    status=0 started=$SECONDS
    # The corpus grows from run to run; the seeds are read with it but not written to.
    (cd "$found" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$fuzz/$target" "${limits[@]}" "${options[@]}" -len_control=0 -seed=1 -print_final_stats=1 \
        -artifact_prefix="$found/" "$corpus" "$seeds") >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
    longest=$(grep -o 'L: [0-9]*/[0-9]*' "$log" | tail -n 1 | cut -d/ -f2 || true)
    echo "  inputs run: ${runs:-?}; time: $((SECONDS - started)) s; ${rate:-?} inputs a second; coverage: ${coverage:-?} (edges, features); corpus: $(find "$corpus" -type f | wc -l) files, the longest ${longest:-?} bytes"
    if ((status == 0)); then
        echo "  findings: none"
    else
        findings=$((findings + 1))
        echo "  FINDING (exit code $status): $(ls -t "$found" | head -n 1); end of $log:"
        grep -E 'ERROR|check failed|SUMMARY|runtime error' "$log" | head -n 10 | sed 's/^/    /'
    fi
done
((findings == 0))
