# SPDX-License-Identifier: MIT
# CMake toolchain file for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64):
#   cmake -S . -B BUILD -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64.cmake \
#         -DQUARVIX_WINDOWS_SDL_PREFIX=DIR
# where DIR is the prefix SDL was installed into by windows/build_sdl.sh. Programs
# the build runs for itself run under Wine, when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARVIX_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARVIX_MINGW_HOST}-gcc)
set(CMAKE_CXX_COMPILER ${QUARVIX_MINGW_HOST}-g++)
set(CMAKE_RC_COMPILER ${QUARVIX_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUARVIX_MINGW_HOST} ${QUARVIX_WINDOWS_SDL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks only at the Windows SDL, never at the build machine's own.
if(QUARVIX_WINDOWS_SDL_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${QUARVIX_WINDOWS_SDL_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

find_program(QUARVIX_WINE wine)
if(QUARVIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVIX_WINE})
endif()
