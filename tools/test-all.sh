#!/usr/bin/env bash
# Installs what is missing, builds every build and runs every test:
#  - build/host: the code without the Windows API, natively, under ASan+UBSan;
#  - build/host32: the same code as 32-bit programs under UBSan, with the fuzz
#    targets' corpora replayed through it (under qemu where the kernel cannot
#    run 32-bit programs);
#  - build/win32: the product, 32-bit Windows, into build/win32/dist;
#  - build/fuzz: the fuzz targets (clang, libFuzzer), each run for about 20
#    seconds from its corpus;
#  - the Windows tests under Wine. Where this machine's kernel cannot execute 32-bit
#    programs (so 32-bit Wine cannot start), the same sources are built as
#    64-bit Windows programs in build/win64 and the tests run there instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

. tools/stages.sh
wine_started=
finish() {
  local rc=$?
  stage_wait_all
  [ -n "$wine_started" ] && wine_down
  stage_summary "$rc"
}
trap finish EXIT

run_stage installs bash tools/install-deps.sh
. tools/build-lib.sh
# The compiler cache only where it holds something already: on a fresh
# machine it would only cost (tools/build-lib.sh).
export VESK_CCACHE=${VESK_CCACHE:-auto}
. tools/wine-env.sh

echo "== formatting (clang-format)"
run_stage formatting bash -c "git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror"

# The portable builds and their tests (build/host, build/host32) and the
# fuzz build run in the background beside the Windows builds, which keep the
# cores busy only part of the time (each configure, the precompiled headers,
# the last links). The fuzz runs and the Windows tests start after both,
# with the machine to themselves: a fuzz target's run is as long as ever and
# no Windows test's time bound meets a build.
portable() {
  run_stage "build host" configure_and_build host
  echo "== host tests (ASan, UBSan)"
  run_stage "host tests" bash -c 'cd build/host && ctest --output-on-failure -j "$(nproc)"'
  # The 32-bit build: size_t, pointers and long as wide as in the product.
  run_stage "build host32" configure_and_build host32
  echo "== host32 tests (32-bit, UBSan; the fuzz corpora replayed)"
  run_stage "host32 tests" bash -c 'cd build/host32 && ctest --output-on-failure -j "$(nproc)"'
  run_stage "build fuzz" configure_and_build fuzz
}
stage_bg "portable builds and tests" portable

test_build=$(windows_test_build)
# The Wine prefix of the test build and the screens' copies of it are made
# while the Windows builds compile: they need only the build's configuration.
run_stage "configure $test_build" configure_build "$test_build"
stage_bg "Wine prefixes" wine_prepare "$root/build/$test_build" "$(wine_screen_count)"
# Where the tests run in build/win64, build/win32 makes only what it ships:
# the installation folder (its exports checked as it is linked).
if [ "$test_build" != win32 ]; then
  run_stage "build win32 (vesk_dist)" configure_and_build win32 vesk_dist
fi
run_stage "build $test_build" build_only "$test_build"
stage_wait "portable builds and tests"
stage_wait "Wine prefixes"

echo "== fuzz targets, about 20 seconds each"
run_stage "fuzz runs" bash -c 'cd build/fuzz && ctest -L fuzz --output-on-failure -j "$(nproc)"'

echo "== Windows tests under Wine ($test_build)"
wine_started=1
stage_begin
wine_up "$root/build/$test_build"
stage_end "Wine set-up"
# The tests that must be alone on a screen get screens of their own.
stage_begin
wine_screens_up "$root/build/$test_build" "$(wine_screen_count)"
stage_end "Wine screens"
run_stage "Windows tests" bash -c "cd build/$test_build &&
  ctest --output-on-failure -j $(nproc) --resource-spec-file screens.json"
