# Sourced: how each build is configured and built.

configure_and_build() {  # configure_and_build host|host32|win32|win64|fuzz [TARGET...]
  configure_build "$1"
  build_only "$@"
}

configure_build() {  # configure_build host|host32|win32|win64|fuzz
  local name="$1" args=()
  case "$name" in
    # Line tables are enough for the sanitizers' reports (file:line of every
    # frame) and cost less to make than full debug information.
    host)  args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1) ;;
    # The same code as 32-bit programs (GCC multilib), under UBSan only;
    # optimised a little (-O1): the property tests take a tenth of the time,
    # which matters most where the tests run under qemu.
    host32) args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
                  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1"
                  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/host-i386.cmake") ;;
    win32) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    # The 64-bit build only runs the tests where 32-bit programs cannot run:
    # line tables are enough for its backtraces and cost far less to make.
    win64) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake"
                 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                 "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
    fuzz)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang
                 -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON) ;;
  esac
  # The compiler cache (VESK_CCACHE=1, the default), never (0), or where it
  # holds something already (auto, what the test command asks for): on a
  # fresh machine every compilation misses, and storing its result costs
  # about a third more processor time than the compilation itself. A build
  # keeps what its first configure chose.
  if [ ! -f "build/$name/CMakeCache.txt" ] && _use_ccache; then
    case "${VESK_CCACHE:-1}" in
      0) ;;
      auto) if _ccache_holds_something; then
              args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
            else
              echo "-- build/$name compiles without the compiler cache: it is empty (VESK_CCACHE=1 fills it)"
            fi ;;
      *) args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache) ;;
    esac
  fi
  # Configure every time: a layout folder that gained a CMakeLists.txt is
  # only picked up by a new configure.
  if [ -f "build/$name/CMakeCache.txt" ]; then
    cmake -S . -B "build/$name" >/dev/null
  else
    cmake -S . -B "build/$name" -G Ninja "${args[@]}" >/dev/null
  fi
}

build_only() {  # build_only host|host32|win32|win64|fuzz [TARGET...] (after configure_build)
  local name="$1"
  shift
  local targets=("$@")
  _use_ccache || true
  echo "== build $name"
  # The fuzz build makes only the fuzz targets; targets given make only those.
  if [ "$name" = fuzz ]; then
    cmake --build "build/$name" -j "$(nproc)" --target vesk_fuzz_targets
  elif [ ${#targets[@]} -gt 0 ]; then
    cmake --build "build/$name" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "build/$name" -j "$(nproc)"
  fi
}

# A compiler cache where there is one: the three builds and any second
# work tree share it (paths below the checkout count as relative).
_use_ccache() {
  command -v ccache >/dev/null 2>&1 || return 1
  export CCACHE_BASEDIR="$root"
  # Builds with debug information would otherwise hash the folder they
  # are made in, and no second work tree would find anything.
  export CCACHE_NOHASHDIR=1
  # The precompiled <windows.h> (cmake/VeskPch.cmake) stays cacheable.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}

_ccache_holds_something() {
  local files
  files=$(ccache --print-stats 2>/dev/null | sed -n 's/^files_in_cache\t//p')
  [ "${files:-0}" -gt 0 ]
}

# The Windows build whose tests run here: win32 where 32-bit Wine starts,
# win64 otherwise.
windows_test_build() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo win32; else echo win64; fi
}
