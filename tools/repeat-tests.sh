#!/usr/bin/env bash
# Runs the Windows tests (or those matching a pattern) N times in a row, as
# the test command runs them (the same screens, in parallel), optionally with
# K busy processes beside them, and prints for each test how many runs
# failed. The first failure's output of each test is kept.
#
#   bash tools/repeat-tests.sh [-n N] [--load K] [-j J] [PATTERN]
#
#   -n N       runs (default 10)
#   --load K   K processes that keep a core busy each, for the whole time
#   -j J       tests at once (default: the number of processors)
#   PATTERN    a ctest regular expression (-R); every Windows test without it
#
# The Windows build must be made (bash tools/test-all.sh, or
# configure_and_build of tools/build-lib.sh). Each run's ctest log and JUnit
# record go to build/<win>/repeat/; a failing test's first output to
# build/<win>/repeat/first-failure/<test>.txt. A program that crashes leaves
# a core file where the system puts them (core_pattern; "core" puts it in the
# test's working folder); the files found under the build folder are listed
# at the end. Each run's line also counts the sockets that Wine's servers
# still hold for programs that are gone (tools/wine-sockets-left.py): a test
# that terminates a program in the middle of a socket wait leaves one, and
# the server then polls it without pause. Exits 1 when any run failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/build-lib.sh

runs=10 load=0 jobs=$(nproc) pattern=
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --load) load="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "repeat-tests: unknown option $1" >&2; exit 2 ;;
    *) pattern="$1"; shift ;;
  esac
done

build="$root/build/$(windows_test_build)"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "repeat-tests: $build is not built; run bash tools/test-all.sh first" >&2
  exit 2
fi
out="$build/repeat"
rm -rf "$out"
mkdir -p "$out/first-failure"
# Core files of crashed programs, for a backtrace (gdb PROGRAM CORE).
ulimit -c unlimited 2>/dev/null || true
touch "$out/started"

busy=()
stop_all() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" >/dev/null 2>&1 || true
  wine_down
}
. tools/wine-env.sh
trap stop_all EXIT
trap "exit 130" INT TERM
for _ in $(seq 1 "$load"); do
  sh -c 'while :; do :; done' &
  busy+=($!)
done

wine_up "$build"
wine_screens_up "$build" "$(wine_screen_count)"

select=()
[ -n "$pattern" ] && select=(-R "$pattern")
for i in $(seq 1 "$runs"); do
  started=$(date +%s)
  status=0
  (cd "$build" &&
    ctest --output-on-failure -j "$jobs" --resource-spec-file screens.json \
      --output-junit "$out/run-$i.xml" "${select[@]}") > "$out/run-$i.log" 2>&1 || status=$?
  echo "run $i of $runs: $(grep -E '^[0-9]+% tests passed' "$out/run-$i.log" || echo "ctest ended with $status") in $(( $(date +%s) - started )) s;" \
    "sockets left in Wine's servers: $(python3 tools/wine-sockets-left.py)"
done

cores=$(find "$build" -name 'core*' -type f -newer "$out/started" 2>/dev/null || true)
[ -n "$cores" ] && printf 'core files of crashed programs:\n%s\n' "$cores"

python3 - "$out" "$runs" <<'PY'
import os, sys, xml.etree.ElementTree as ET
out, runs = sys.argv[1], int(sys.argv[2])
failed, seen = {}, {}
for i in range(1, runs + 1):
    path = os.path.join(out, "run-%d.xml" % i)
    if not os.path.exists(path):
        print("run %d left no record" % i)
        continue
    for case in ET.parse(path).getroot().iter("testcase"):
        name = case.get("name")
        seen[name] = seen.get(name, 0) + 1
        if case.get("status") in ("fail", "failed") or case.find("failure") is not None:
            failed.setdefault(name, []).append(i)
            target = os.path.join(out, "first-failure", name + ".txt")
            if not os.path.exists(target):
                text = case.findtext("system-out") or ""
                with open(target, "w", encoding="utf-8", errors="replace") as f:
                    f.write("run %d\n%s" % (i, text))
width = max([len(n) for n in seen] + [4])
for name in sorted(seen):
    runs_failed = failed.get(name, [])
    mark = "  runs " + ",".join(map(str, runs_failed)) if runs_failed else ""
    print("%-*s  %d of %d failed%s" % (width, name, len(runs_failed), seen[name], mark))
print("%d tests, %d of them failed at least once; first failures in %s/first-failure" %
      (len(seen), len(failed), out))
sys.exit(1 if failed else 0)
PY
