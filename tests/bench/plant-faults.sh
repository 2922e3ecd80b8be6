#!/usr/bin/env bash
# Proves the fuzzers and the soak: plants each fault they exist to find, one at a time, in a scratch
# copy of the tree (build/planted), builds what should find it, runs it for at most SECONDS, and
# prints a table of the faults found and missed with the time it took to find each. The tree as it
# stands runs first, with no fault planted: a finding there is a false alarm and the table says so.
#
#   tests/bench/plant-faults.sh [SECONDS] [FAULT...]    SECONDS per fault, 600 by default; every fault by default
#
# The soak runs bench_soak_sixty_days on seeds 1, 2, 3 ... until a fault is reported; the time to
# find is the wall time until the first report. The fuzz faults run the reader-level fuzz target of
# their file from an empty corpus with the file's dictionary; the time is the fuzzer's until its
# first finding. CPU-heavy: run it under nice.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
limit=${1:-600}
shift || true
scratch=$QV_ROOT/build/planted

# name | tool | file | the text replaced | the text planted in its place
faults=(
    "none planted|soak|||"
    "a break window that can never be closed|soak|src/breakscreen/Transparent_Window.cpp|canClose = BreakCanClose;|canClose = false;"
    "a countdown over a demonstration countdown|soak|src/app/unitFrmMain_Scheduler.cpp|    if (DemoHintMode \|\| DemoBreakMode) {
        StartCycle(1);|    if (false) {
        StartCycle(1);"
    "a 3-minute pause restarts the cycle|soak|src/app/unitFrmMain_Scheduler.cpp|} else if (IdleMinutes < s.PlanInForce().IdleMinsResetCycle) {|} else if (IdleMinutes < 3) {"
    "the idle count not reset after input|soak|src/app/unitFrmMain_Scheduler.cpp|        }
    }
    IdleMinutes = 0;
}|        }
    }
}"
    "none planted|fuzz_config_reader|||"
    "none planted|fuzz_dayfile_reader|||"
    "the settings reader drops line [7]|fuzz_config_reader|src/settings/uniSetup_Config.cpp|for (int line = 0; line < ValueLines && static_cast<size_t>(line) + 1 < lines.size(); ++line)|for (int line = 0; line < ValueLines - 1 && static_cast<size_t>(line) + 1 < lines.size(); ++line)"
    "a settings line cap off by one|fuzz_config_reader|src/settings/uniSetup_Config.cpp|if (line.size() > maxLength) line.resize(maxLength);|if (line.size() > maxLength + 1) line.resize(maxLength + 1);"
    "the slogan size clamped at one end only|fuzz_config_reader|src/settings/uniSetup_Config.cpp|std::clamp(StrToInt(v), MinSloganSize, MaxSloganSize)|std::max(StrToInt(v), MinSloganSize)"
    "an unbounded month in the day file|fuzz_dayfile_reader|src/stats/DayRecords.cpp|    if (year < 1900 \|\| month < 1 \|\| month > 12 \|\| date < 1) return false;
    const TDateTime value = EncodeDateTime({static_cast<int>(year), static_cast<int>(month), static_cast<int>(date)});
    const TDateParts back = DecodeDateTime(value);
    if (back.month != static_cast<int>(month) \|\| back.day != static_cast<int>(date)) return false;|    if (year < 1900 \|\| month < 1 \|\| date < 1) return false;
    const TDateTime value = EncodeDateTime({static_cast<int>(year), static_cast<int>(month), static_cast<int>(date)});
    const TDateParts back = DecodeDateTime(value);
    if (back.day != static_cast<int>(date)) return false;"
)

# A fault's fields, split at the bars that stand alone ("\|" is a bar of the code).
fields() {
    python3 -c 'import re, sys; print("\0".join(f.replace("\\|", "|") for f in re.split(r"(?<!\\)\|", sys.argv[1])), end="")' "$1"
}

# Replaces the one occurrence of a text in a file, or fails.
replace() {
    python3 - "$@" <<'EOF'
import sys
path, old, new = sys.argv[1:4]
text = open(path, encoding="utf-8").read()
if text.count(old) != 1:
    sys.exit(f"{path}: the text to replace occurs {text.count(old)} times")
open(path, "w", encoding="utf-8").write(text.replace(old, new))
EOF
}

# The scratch copy: the tree's files as they stand in the worktree, built once; each fault then
# rebuilds only what it touches.
rm -rf "$scratch/tree"
mkdir -p "$scratch/tree" "$scratch/runs"
(cd "$QV_ROOT" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$scratch/tree"
# The copy's files are newer than any object an earlier run built, a planted fault's among them.
find "$scratch/tree" -type f -exec touch {} +
export QV_ROOT=$scratch/tree QV_BUILD=$scratch/build
source "$QV_ROOT/scripts/lib/build.sh"
build() {
    if [[ $1 == soak ]]; then
        qv_build planted-native "$QV_BUILD/native" bench_soak_sixty_days >/dev/null
    else
        qv_build planted-fuzz "$QV_BUILD/fuzz" "$1" -DQV_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
}

# Runs a tool for at most $limit seconds; prints "SECONDS WHAT" of its first finding, or nothing.
run() {
    local tool=$1 log=$scratch/runs/last.log started=$SECONDS seed=1
    if [[ $tool == soak ]]; then
        while ((SECONDS - started < limit)); do
            if ! timeout $((limit - (SECONDS - started) + 1)) "$QV_BUILD/native/bench_soak_sixty_days" 60 $seed >"$log" 2>&1; then
                local first
                first=$(sed -n 's/^first fault after \([0-9.]*\) s/\1/p' "$log")
                [[ -n $first ]] || return 0  # stopped by the time limit
                echo "$(awk -v a=$((SECONDS - started)) -v b="$first" -v w="$(sed -n 's/^wall time: \([0-9.]*\) s/\1/p' "$log")" \
                    'BEGIN { t = a - (w == "" ? 0 : w) + b; printf "%.0f", t < 0 ? 0 : t }') seed $seed: $(grep -A1 '^faults:' "$log" | tail -n 1 | sed 's/^ *//')"
                return 0
            fi
            seed=$((seed + 1))
        done
        return 0
    fi
    local file=qv10cfg max=114688
    [[ $tool == fuzz_dayfile_reader ]] && file=qv10hist max=73728
    rm -rf "$scratch/runs/corpus" "$scratch/runs/found"
    mkdir -p "$scratch/runs/corpus" "$scratch/runs/found"
    if ! (cd "$scratch/runs/found" && ASAN_OPTIONS=detect_leaks=0 "$QV_BUILD/fuzz/$tool" -max_total_time="$limit" \
        -max_len=$max -len_control=0 -dict="$QV_ROOT/tests/fuzz/$file.dict" -artifact_prefix="$scratch/runs/found/" \
        "$scratch/runs/corpus") >"$log" 2>&1; then
        echo "$((SECONDS - started)) $(grep -m1 -E 'check failed|ERROR|runtime error' "$log" | cut -c1-100)"
    fi
}

selected=("$@")
printf '%-45s %-20s %-8s %s\n' "planted fault" "found by" "result" "time to find"
status=0
for fault in "${faults[@]}"; do
    mapfile -d '' -t f < <(fields "$fault")
    name=${f[0]} tool=${f[1]} file=${f[2]:-}
    if ((${#selected[@]})) && [[ " ${selected[*]} " != *" $name "* ]]; then continue; fi
    if [[ -n $file ]]; then
        cp "$QV_ROOT/$file" "$scratch/runs/original"
        replace "$QV_ROOT/$file" "${f[3]}" "${f[4]}"
    fi
    if build "$tool"; then
        found=$(run "$tool")
    else
        found="? the build failed (log: $QV_BUILD/logs)"
    fi
    [[ -z $file ]] || cp "$scratch/runs/original" "$QV_ROOT/$file"
    if [[ -z $file ]]; then
        result=$([[ -z $found ]] && echo clean || echo "FALSE ALARM")
    else
        result=$([[ -n $found ]] && echo found || echo MISSED)
    fi
    [[ $result == clean || $result == found ]] || status=1
    if [[ -n $found ]]; then
        printf '%-45s %-20s %-8s %s\n' "$name" "$tool" "$result" "${found%% *} s (${found#* })"
    else
        printf '%-45s %-20s %-8s %s\n' "$name" "$tool" "$result" "nothing in $limit s"
    fi
done
exit $status
