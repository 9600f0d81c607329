# 64-bit Windows through Debian's MinGW-w64. The posix-thread flavour of the compilers, since
# std::thread, std::mutex and Qt need it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ULMARIKA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ULMARIKA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ULMARIKA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ULMARIKA_MINGW_TRIPLE}-windres)

# Libraries and packages come from the MinGW sysroot and from prefixes built for Windows
# (ULMARIKA_WINDOWS_PREFIXES, such as the cross-built Qt); programs run on the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ULMARIKA_MINGW_TRIPLE} ${ULMARIKA_WINDOWS_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ULMARIKA_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
