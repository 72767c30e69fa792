# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix thread model, which Qt needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(BRIVANE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIVANE_MINGW_PREFIX}-windres)
set(CMAKE_AR ${BRIVANE_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${BRIVANE_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries come from the mingw sysroot and from BRIVANE_WINDOWS_PREFIX (where the
# toolchain script installs the Windows builds of Qt, libzip and GoogleTest); programs run during
# the build are the host's.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIVANE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${BRIVANE_MINGW_PREFIX} ${BRIVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
