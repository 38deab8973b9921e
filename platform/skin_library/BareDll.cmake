# corvala_bare_dll(<target> OUTPUT_NAME <name> SOURCES ... [IMAGE_BASE <address>] [LIBS ...])
# A DLL without any C or C++ runtime. Such a DLL survives being mapped from
# memory by our own loader, which runs no TLS callbacks and no runtime
# start-up: the entry point is the DLL's own DllMain, no static constructors
# run, and nothing but system import libraries is linked.
function(corvala_bare_dll target)
  cmake_parse_arguments(D "" "OUTPUT_NAME;IMAGE_BASE" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${D_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".dll"
    OUTPUT_NAME "${D_OUTPUT_NAME}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # The Windows version comes from the tree-wide setting (CorvalaTargets.cmake).
  target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
  # Without a runtime nothing provides memset/memcpy, so GCC must not turn
  # loops into calls to them, and there is no stack protector to call.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
    -ffreestanding -fno-tree-loop-distribute-patterns -fno-stack-protector
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit: the entry point is the stdcall symbol, and the frame tables
    # would need a runtime to register them.
    set(entry _DllMain@12)
    target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables)
  else()
    set(entry DllMain)
  endif()
  # --kill-at exports stdcall functions under their plain names.
  target_link_options(${target} PRIVATE -nostdlib -Wl,-e,${entry} -Wl,--kill-at -s)
  if(D_IMAGE_BASE)
    target_link_options(${target} PRIVATE -Wl,--image-base,${D_IMAGE_BASE})
  endif()
  target_link_libraries(${target} PRIVATE ${D_LIBS})
endfunction()
