# Build rules shared by every module of both builds.

# The 32-bit build's tests run natively where this machine's kernel runs
# 32-bit programs, else under qemu's user-mode emulator: a small program is
# built and started once to decide. An emulator given on the command line
# (CMAKE_CROSSCOMPILING_EMULATOR) is used as it is.
macro(vesk_host32_runner)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(_probe ${CMAKE_BINARY_DIR}/host32-probe)
    file(WRITE ${_probe}/probe.c "int main(void) { return sizeof(void*) == 4 ? 0 : 1; }\n")
    try_compile(_built ${_probe}/build SOURCES ${_probe}/probe.c COPY_FILE ${_probe}/probe)
    set(_runs 1)
    if(_built)
      execute_process(COMMAND ${_probe}/probe RESULT_VARIABLE _runs OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(NOT _runs EQUAL 0)
      find_program(VESK_QEMU_I386 NAMES qemu-i386-static qemu-i386 REQUIRED)
      set(CMAKE_CROSSCOMPILING_EMULATOR ${VESK_QEMU_I386})
    endif()
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "32-bit tests run under ${CMAKE_CROSSCOMPILING_EMULATOR}")
  else()
    message(STATUS "32-bit tests run natively")
  endif()
endmacro()

if(VESK_WINDOWS)
  # The installation folder: programs, libraries, runtime DLLs and data, laid
  # out as on a user's machine. Test programs live apart and find the DLLs
  # through WINEPATH.
  set(VESK_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
  set(VESK_TEST_DIR ${CMAKE_BINARY_DIR}/testbin)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VESK_DIST_DIR})
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VESK_DIST_DIR})
  set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  file(MAKE_DIRECTORY ${VESK_DIST_DIR} ${VESK_TEST_DIR})

  # Narrow text is GBK (code page 936); sources are UTF-8.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK -Wall -Wextra
                      -Wno-unused-parameter -Wno-cast-function-type)
  add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0700)
  # Floating point in SSE2 registers on 32-bit x86 as on x86-64, so that both
  # builds compute the same results (x87 keeps extra precision in between).
  if(VESK_ARCH STREQUAL "i686")
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
  # One C++ runtime for every module: libstdc++ and libgcc as DLLs, so strings,
  # heap buffers and exceptions may cross module boundaries.
  add_link_options(-shared-libgcc)


  # Copy the shared runtime beside the programs.
  set(_rt)
  if(VESK_ARCH STREQUAL "x86_64")
    set(_libgcc libgcc_s_seh-1.dll)
    set(VESK_WINE /usr/lib/wine/wine64)
    set(VESK_WINEARCH win64)
    set(VESK_WINESERVER /usr/lib/wine/wineserver64)
  else()
    set(_libgcc libgcc_s_dw2-1.dll)
    set(VESK_WINE /usr/lib/wine/wine)
    set(VESK_WINEARCH win32)
    if(EXISTS /usr/lib/wine/wineserver64)
      set(VESK_WINESERVER /usr/lib/wine/wineserver64)
    else()
      set(VESK_WINESERVER /usr/lib/wine/wineserver32)
    endif()
  endif()
  foreach(_dll libstdc++-6.dll ${_libgcc} libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _p OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_p}" OR NOT EXISTS "${_p}")
      file(GLOB _p /usr/lib/gcc/${VESK_ARCH}-w64-mingw32/*-posix/${_dll}
                   /usr/${VESK_ARCH}-w64-mingw32/lib/${_dll})
      list(GET _p 0 _p)
    endif()
    if(NOT EXISTS "${_p}")
      message(FATAL_ERROR "runtime DLL ${_dll} not found")
    endif()
    list(APPEND _rt ${_p})
  endforeach()
  set(VESK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(VESK_XVFB_DISPLAY 97 CACHE STRING "X display the test run starts Xvfb on")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../tools/wine-vars.sh.in
                 ${CMAKE_BINARY_DIR}/wine-vars.sh @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh.in
                 ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

  add_custom_target(runtime_dlls ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_rt} ${VESK_DIST_DIR}
    COMMENT "Copying the C++ runtime DLLs into the installation folder")
else()
  option(VESK_SANITIZE "Build host code with ASan and UBSan" ON)
  set(VESK_TEST_DIR ${CMAKE_BINARY_DIR}/testbin)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # The fuzz build (clang): every module instrumented for libFuzzer, with
  # AddressSanitizer (LeakSanitizer included) and UndefinedBehaviorSanitizer;
  # only the fuzz targets are built there (tests/fuzz).
  option(VESK_FUZZ "Build the fuzz targets (clang, libFuzzer)" OFF)
  if(VESK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -gline-tables-only)
    add_link_options(-fsanitize=address,undefined)
  elseif(VESK_HOST32)
    # The 32-bit build (cmake/host-i386.cmake): UndefinedBehaviorSanitizer
    # only, as AddressSanitizer does not end under the emulator.
    add_compile_options(-fsanitize=undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=undefined)
    vesk_host32_runner()
  elseif(VESK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Python (the scripted peers, the generators), looked for once: each look
# starts the interpreter a few times to check it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VESK_PEERS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/peers)
get_filename_component(VESK_PEERS_DIR ${VESK_PEERS_DIR} ABSOLUTE)

# GoogleTest from Debian's sources, built with this build's compiler.
# The interpreter of the art generators: one that has Pillow with FreeType
# (Debian's python3-pil), looked for in the interpreter CMake found first and
# then in the system's own. Sets VESK_ART_PYTHON.
function(vesk_find_art_python)
  if(VESK_ART_PYTHON)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
    execute_process(
      COMMAND ${candidate} -c "from PIL import features; assert features.check('freetype2')"
      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(NOT failed)
      set(VESK_ART_PYTHON ${candidate} CACHE FILEPATH "Python with Pillow for the art generators")
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No Python with Pillow and FreeType: install python3-pil "
                      "(tools/install-deps.sh)")
endfunction()

macro(vesk_add_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(_t gtest gtest_main gmock gmock_main)
    if(TARGET ${_t})
      target_compile_options(${_t} PRIVATE -w)
    endif()
  endforeach()
endmacro()

# Google Benchmark (host build only; benchmarks are not tests).
macro(vesk_add_benchmark_support)
  if(NOT VESK_WINDOWS AND NOT VESK_HOST32)
    find_package(benchmark QUIET)
  endif()
endmacro()

# vesk_own_screen(test ...): each test must be alone on its screen (real
# input, the foreground window, pictures of the whole screen, or the one
# lobby a machine runs). The test command gives such tests screens of their
# own (tools/wine-env.sh, wine_screens_up) as ctest's resource "screens", so
# they run beside each other; run without that resource, they share the one
# display.
function(vesk_own_screen)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS "screens:1")
endfunction()

# vesk_test(name SOURCES a.cpp ... LIBS x y [PEERS] [OWN_SCREEN] [TIMEOUT s] [LABELS l]
#           [ENV K=V ...] [PARTS part=gtest-filter ...])
# One test executable, run by ctest as one process (under Wine in the Windows
# build). Environment for the test: VESK_PEERS (the scripted peers' folder).
# PEERS runs the test under tests/peers/peerhost.py, so that it can start
# scripted peers through testpeers::PeerHost (tests/support). PARTS runs a
# long executable as several ctest tests: name_part with each filter, and
# name with every test no part names. OWN_SCREEN: see vesk_own_screen.
function(vesk_test name)
  cmake_parse_arguments(T "PEERS;OWN_SCREEN" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV;PARTS" ${ARGN})
  if(T_PEERS)
    list(APPEND T_LIBS test_support)
  endif()
  add_executable(${name} ${T_SOURCES})
  # The tests' shared headers (waiting, hexadecimal text, the peer host).
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock)
  if(NOT "gtest_main" IN_LIST T_LIBS)
    target_link_libraries(${name} PRIVATE gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_TEST_DIR})
  if(VESK_WINDOWS)
    add_dependencies(${name} runtime_dlls)
    target_link_options(${name} PRIVATE -mconsole)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # (test name, gtest filter) pairs; the whole executable when no parts.
  set(_tests ${name})
  set(_filters "")
  set(_rest "")
  foreach(_part ${T_PARTS})
    string(REGEX MATCH "^([^=]+)=(.+)$" _m "${_part}")
    if(NOT _m)
      message(FATAL_ERROR "vesk_test(${name}): PARTS entry '${_part}' is not part=filter")
    endif()
    list(APPEND _tests ${name}_${CMAKE_MATCH_1})
    list(APPEND _filters "--gtest_filter=${CMAKE_MATCH_2}")
    if(_rest)
      string(APPEND _rest ":")
    endif()
    string(APPEND _rest "${CMAKE_MATCH_2}")
  endforeach()
  if(T_PARTS)
    list(PREPEND _filters "--gtest_filter=-${_rest}")
  endif()
  # Under an emulator every instruction takes longer: the tests' time
  # bounds grow with it (tests/support/TimeScale.h).
  if(NOT VESK_WINDOWS AND CMAKE_CROSSCOMPILING_EMULATOR)
    list(APPEND T_ENV VESK_TIME_SCALE=10)
  endif()
  set(_run)
  if(T_PEERS)
    if(NOT Python3_EXECUTABLE)
      find_package(Python3 REQUIRED COMPONENTS Interpreter)
    endif()
    if(VESK_WINDOWS)
      set(_run ${CMAKE_BINARY_DIR}/wine-run.sh)
    endif()
    if(NOT VESK_WINDOWS AND CMAKE_CROSSCOMPILING_EMULATOR)
      set(_run ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()
    set(_run ${Python3_EXECUTABLE} ${VESK_PEERS_DIR}/peerhost.py -- ${_run}
             $<TARGET_FILE:${name}>)
  else()
    set(_run ${name})
  endif()
  foreach(_test _filter IN ZIP_LISTS _tests _filters)
    add_test(NAME ${_test} COMMAND ${_run} --gtest_color=no ${_filter})
    set_tests_properties(${_test} PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "VESK_PEERS=${VESK_PEERS_DIR};VESK_TEST_DIR=${VESK_TEST_DIR};${T_ENV}")
    if(T_LABELS)
      set_tests_properties(${_test} PROPERTIES LABELS "${T_LABELS}")
    endif()
    if(T_OWN_SCREEN)
      vesk_own_screen(${_test})
    endif()
  endforeach()
endfunction()

# vesk_portable_library(name SOURCES ... [SHARED_ON_WINDOWS] [DEFINE_EXPORT macro])
# Code without the Windows API: a static library in the host build, and in the
# Windows build a DLL when SHARED_ON_WINDOWS is given.
function(vesk_portable_library name)
  cmake_parse_arguments(L "SHARED_ON_WINDOWS" "EXPORT_MACRO" "SOURCES;PUBLIC_INCLUDE" ${ARGN})
  if(VESK_WINDOWS AND L_SHARED_ON_WINDOWS)
    add_library(${name} SHARED ${L_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX "" )
    add_dependencies(${name} runtime_dlls)
    if(L_EXPORT_MACRO)
      target_compile_definitions(${name} PRIVATE ${L_EXPORT_MACRO}_BUILD)
      target_compile_definitions(${name} INTERFACE ${L_EXPORT_MACRO}_IMPORT)
    endif()
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${L_PUBLIC_INCLUDE})
endfunction()

# Test code in the Windows builds: the sources in tests/ folders (tests, test
# support, drivers and stand-ins) are compiled with ${VESK_TEST_CODE_FLAGS}:
# optimised for debugging, with line tables only, which costs about a third
# less than -O2 -g1 and a half less than -O2 -g. Product sources compiled
# into test programs keep the build's flags: the tests test the product as
# built. So do the benchmarks and the test libraries they link, whose
# figures are measured with the build's flags. -Og keeps __OPTIMIZE__
# defined as when the precompiled headers were made (cmake/VeskPch.cmake);
# -O0 would make the compiler refuse them. At -Og the compiler warns of
# values "maybe used uninitialized" inside the standard library's regular
# expressions, wrongly: that warning is left to the optimised builds.
set(VESK_TEST_CODE_FLAGS -Og -g1 -Wno-maybe-uninitialized CACHE STRING
    "Compile flags of test code in the Windows builds")

function(_vesk_linked_targets t out)
  set(found)
  get_target_property(libs ${t} LINK_LIBRARIES)
  foreach(l ${libs})
    if(TARGET ${l} AND NOT l IN_LIST found)
      get_target_property(type ${l} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND found ${l})
        _vesk_linked_targets(${l} more)
        list(APPEND found ${more})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(vesk_test_code_flags)
  if(NOT VESK_WINDOWS OR NOT CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR NOT VESK_TEST_CODE_FLAGS)
    return()
  endif()
  _vesk_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(keep)
  foreach(t ${targets})
    if(t MATCHES "_bench$")
      _vesk_linked_targets(${t} linked)
      list(APPEND keep ${t} ${linked})
    endif()
  endforeach()
  # A source's properties hold for every target of its folder: one that a
  # benchmark uses keeps the build's flags in all of them.
  set(kept)
  set(test_code)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(s ${sources})
      if(NOT s MATCHES "\\.cpp$" OR s MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
      if(t IN_LIST keep)
        list(APPEND kept "${dir}|${abs}")
      elseif(rel MATCHES "^(.*/)?tests/")
        list(APPEND test_code "${dir}|${abs}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES test_code)
  foreach(entry ${test_code})
    if(NOT entry IN_LIST kept)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 dir)
      list(GET entry 1 abs)
      set_property(SOURCE ${abs} DIRECTORY ${dir} APPEND PROPERTY COMPILE_OPTIONS
                   ${VESK_TEST_CODE_FLAGS})
    endif()
  endforeach()
endfunction()

# The benchmarks (targets named *_bench) are made on request only
# (`cmake --build build/<name> --target engine_bench`): no test runs them,
# and the test command's builds need not make them.
function(vesk_benchmarks_on_request)
  _vesk_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t MATCHES "_bench$")
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()
