#!/usr/bin/env bash
# Runs the fuzz targets (tests/fuzz) of the fuzz build.
#
#   bash tools/fuzz.sh [--time SECONDS] [--runs N] [--jobs J] [TARGET...]
#
# builds build/fuzz (clang, libFuzzer, ASan, UBSan) and runs every target (or
# the ones named) for SECONDS each (default 60), or until N executions when
# --runs is given (then SECONDS, if given, still caps each run), J at a time
# (default 4). Each target starts from its seeds in
# tests/fuzz/corpus/<target>/ and keeps what it learns in
# build/fuzz/fuzz-corpus/<target>/; an input that fails is saved as
# build/fuzz/findings/<target>/crash-* (or leak-*, timeout-*, oom-*). The
# last lines print each target's executions and time.
#
#   tools/fuzz.sh --run BINARY SECONDS WORKDIR
#
# runs one built target for SECONDS (what ctest's fuzz tests do).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

run_one() {  # run_one BINARY LIMIT WORKDIR   (LIMIT: -max_total_time=S or -runs=N)
  local bin="$1" limit="$2" work="$3" name
  name=$(basename "$bin")
  mkdir -p "$work" "$root/build/fuzz/findings/$name"
  local start=$SECONDS log="$work.$BASHPID.log" extra=""
  # The writer's documents end at 9,999 characters: longer programs for the
  # round trip mostly write nothing, and only slow it down.
  [ "$name" = xml_roundtrip_fuzz ] && extra="-max_len=1024"
  # shellcheck disable=SC2086 # the limit may be two options
  if "$bin" $limit $extra -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -dict="$root/tests/fuzz/dictionary.txt" \
       -artifact_prefix="$root/build/fuzz/findings/$name/" \
       "$work" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$name: ${runs:-?} executions in $((SECONDS - start)) s, no finding"
  else
    tail -40 "$log"
    echo "$name: FINDING after $((SECONDS - start)) s (log $log)"
    return 1
  fi
}

if [ "${1:-}" = "--run" ]; then
  run_one "$2" "-max_total_time=$3" "$4"
  exit $?
fi

time="" runs="" jobs=4 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) time="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if [ -n "$runs" ]; then
  limit="-runs=$runs${time:+ -max_total_time=$time}"
else
  limit="-max_total_time=${time:-60}"
fi

cd "$root"
bash tools/install-deps.sh
if [ ! -f build/fuzz/CMakeCache.txt ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON >/dev/null
fi
cmake --build build/fuzz --target vesk_fuzz_targets
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls tests/fuzz/*_fuzz.cpp | xargs -n1 basename | sed 's/\.cpp$//'))
fi
export -f run_one
export root
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c "run_one build/fuzz/tests/fuzz/{} '$limit' build/fuzz/fuzz-corpus/{}"
