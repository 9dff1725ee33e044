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

bash tools/install-deps.sh
. tools/build-lib.sh

echo "== formatting (clang-format)"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror

configure_and_build host
configure_and_build fuzz
test_build=$(windows_test_build)
# Where the tests run in build/win64, build/win32 makes only what it ships:
# the installation folder (its exports checked as it is linked).
if [ "$test_build" = win32 ]; then
  configure_and_build win32
else
  configure_and_build win32 vesk_dist
  configure_and_build "$test_build"
fi

echo "== host tests (ASan, UBSan)"
(cd build/host && ctest --output-on-failure -j "$(nproc)")

# The 32-bit build: size_t, pointers and long as wide as in the product.
configure_and_build host32
echo "== host32 tests (32-bit, UBSan; the fuzz corpora replayed)"
(cd build/host32 && ctest --output-on-failure -j "$(nproc)")

echo "== fuzz targets, about 20 seconds each"
(cd build/fuzz && ctest -L fuzz --output-on-failure -j "$(nproc)")

echo "== Windows tests under Wine ($test_build)"
. tools/wine-env.sh
wine_up "$root/build/$test_build"
trap wine_down EXIT
# The tests that must be alone on a screen get screens of their own.
wine_screens_up "$root/build/$test_build" "$(wine_screen_count)"
(cd "build/$test_build" &&
  ctest --output-on-failure -j "$(nproc)" --resource-spec-file screens.json)
