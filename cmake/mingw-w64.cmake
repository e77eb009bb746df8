# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads variant of g++, which has std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HD61_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HD61_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HD61_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HD61_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HD61_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
