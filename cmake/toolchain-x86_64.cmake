# Cross-build for 64-bit Windows with mingw-w64 (run and tested under wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CORVALA_TRIPLET x86_64-w64-mingw32)
# The posix thread model gives std::thread; the runtime is linked statically.
set(CMAKE_C_COMPILER   ${CORVALA_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVALA_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${CORVALA_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CORVALA_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
