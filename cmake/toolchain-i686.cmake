# Cross-build for 32-bit Windows with mingw-w64: the suite as it ships.
# This machine cannot execute 32-bit code, so these programs are built, not run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CORVALA_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${CORVALA_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVALA_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${CORVALA_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CORVALA_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
