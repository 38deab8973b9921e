# Compile and link settings shared by every program, library and test.

# Sources are UTF-8; narrow literals become GBK bytes, as every text inside
# the programs is GBK.
set(CORVALA_TEXT_FLAGS -finput-charset=UTF-8 -fexec-charset=GBK)

# The suite runs on Windows 7 and later. The version goes to every target of
# the tree, the third-party libraries included: left to mingw's own default
# (Windows 10), their headers pick functions Windows 7 lacks and the program
# that links them no longer loads there (Duktape's clock once took
# GetSystemTimePreciseAsFileTime this way). Newer functions are looked up at
# run time with a fallback. tests/check_windows7_imports.sh guards the result.
set(CORVALA_WINDOWS_VERSION 0x0601)
add_compile_definitions(_WIN32_WINNT=${CORVALA_WINDOWS_VERSION} WINVER=${CORVALA_WINDOWS_VERSION})

add_library(corvala_options INTERFACE)
target_compile_options(corvala_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:${CORVALA_TEXT_FLAGS}>
  -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(corvala_options INTERFACE
  WIN32_LEAN_AND_MEAN NOMINMAX)
target_include_directories(corvala_options INTERFACE ${PROJECT_SOURCE_DIR})
# Static runtime: every .exe runs on a bare Windows without extra DLLs.
# The i686 build is deliberately not large-address-aware: channel descriptor
# numbers are signed 32-bit decimals.
target_link_options(corvala_options INTERFACE -static -static-libgcc -static-libstdc++)

# corvala_program(NAME <exe name> DEST dist|plugin|test SOURCES ... LIBS ...)
# A GUI program of the suite, placed where the shipped layout wants it.
function(corvala_program target)
  cmake_parse_arguments(P "CONSOLE" "OUTPUT_NAME;DEST" "SOURCES;LIBS" ${ARGN})
  if(P_CONSOLE)
    add_executable(${target} ${P_SOURCES})
  else()
    add_executable(${target} WIN32 ${P_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE corvala_options ${P_LIBS})
  if(P_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${P_OUTPUT_NAME}")
  endif()
  if(P_DEST STREQUAL "dist")
    set(dir "${CORVALA_DIST_DIR}")
  elseif(P_DEST STREQUAL "plugin")
    set(dir "${CORVALA_PLUGIN_DIR}")
  else()
    set(dir "${CORVALA_TEST_BIN_DIR}")
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dir}")
endfunction()
