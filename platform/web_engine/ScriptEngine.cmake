# The engine's own build of Duktape. The page's scripts must not hang the
# launcher, and Duktape stops a running script only when it is configured
# with an execution time-out check; its stock configuration has none. So the
# engine compiles the released single-file sources once more with that check
# switched on, calling back into the engine. It is also built as C++ with
# C++ exceptions for script errors, so that an error raised inside the
# engine's DOM functions unwinds their C++ objects instead of jumping over
# them (the stock build uses longjmp).
set(wke_duk_src "${CORVALA_CACHE}/src/duktape/src")
if(NOT EXISTS "${wke_duk_src}/duktape.c")
  message(FATAL_ERROR "Duktape sources missing in ${wke_duk_src}: run scripts/setup first")
endif()
set(wke_duk_out "${CMAKE_CURRENT_BINARY_DIR}/duktape")
file(READ "${wke_duk_src}/duk_config.h" wke_duk_config)
string(REPLACE "#undef DUK_USE_INTERRUPT_COUNTER"
  "#define DUK_USE_INTERRUPT_COUNTER" wke_duk_config "${wke_duk_config}")
string(REPLACE "#undef DUK_USE_EXEC_TIMEOUT_CHECK"
  "#if defined(__cplusplus)\nextern \"C\" int corvala_wke_script_timed_out(void *udata);\n#else\nextern int corvala_wke_script_timed_out(void *udata);\n#endif\n#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) corvala_wke_script_timed_out(udata)"
  wke_duk_config "${wke_duk_config}")
string(REPLACE "#undef DUK_USE_CPP_EXCEPTIONS"
  "#define DUK_USE_CPP_EXCEPTIONS" wke_duk_config "${wke_duk_config}")
if(NOT wke_duk_config MATCHES "define DUK_USE_CPP_EXCEPTIONS")
  message(FATAL_ERROR "duk_config.h has changed shape: C++ exceptions could not be switched on")
endif()
if(NOT wke_duk_config MATCHES "define DUK_USE_EXEC_TIMEOUT_CHECK\\(udata\\)")
  message(FATAL_ERROR "duk_config.h has changed shape: the time-out check could not be switched on")
endif()
# Written through a copy so that an unchanged configuration keeps its time
# stamp and Duktape is not compiled again on every configure.
file(WRITE "${wke_duk_out}/duk_config.h.new" "${wke_duk_config}")
configure_file("${wke_duk_out}/duk_config.h.new" "${wke_duk_out}/duk_config.h" COPYONLY)
configure_file("${wke_duk_src}/duktape.h" "${wke_duk_out}/duktape.h" COPYONLY)
configure_file("${wke_duk_src}/duktape.c" "${wke_duk_out}/duktape.c" COPYONLY)

add_library(corvala_wke_duktape STATIC "${wke_duk_out}/duktape.c")
set_source_files_properties("${wke_duk_out}/duktape.c" PROPERTIES LANGUAGE CXX)
target_compile_options(corvala_wke_duktape PRIVATE -w -O2)
target_compile_definitions(corvala_wke_duktape PRIVATE NDEBUG)
target_include_directories(corvala_wke_duktape SYSTEM PUBLIC "${wke_duk_out}")
