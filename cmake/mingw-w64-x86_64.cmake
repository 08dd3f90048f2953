# Cross-builds the Windows programs on Debian with mingw-w64 (the posix threads variant,
# which has std::thread), linked statically so that the .exe files need no extra DLLs.
# Programs built here run at build and test time through wine, when it is installed.
#   bash scripts/mingw_libpng.sh $PWD/build-windows/libpng
#   bash scripts/mingw_libzip.sh $PWD/build-windows/libzip
#   bash scripts/mingw_editor_libs.sh $PWD/build-windows/editor-libs
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DMUROV_MINGW_PREFIX="$PWD/build-windows/libpng;$PWD/build-windows/libzip;$PWD/build-windows/editor-libs"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
# Libraries built here for mingw-w64 that Debian ships in no package (libpng, libzip, and
# the editor's SDL2 and Dear ImGui, made by scripts/mingw_libpng.sh, scripts/mingw_libzip.sh
# and scripts/mingw_editor_libs.sh) are found under these prefixes as well.
set(MUROV_MINGW_PREFIX "" CACHE STRING
    "Prefixes of libraries built for mingw-w64 (libpng, libzip, SDL2 and Dear ImGui)")
if(MUROV_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${MUROV_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# zlib's static archive rather than its import library, which would need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# wine64 runs the 64-bit programs directly, without the wrapper's warning about the
# missing 32-bit half.
find_program(MUROV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MUROV_WINE NAMES wine64 wine)
if(MUROV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MUROV_WINE})
endif()

# Debian's googletest package ships the sources; the tests build them with this compiler.
set(MUROV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build")
set(MUROV_BENCHMARKS OFF CACHE BOOL "Build the benchmarks")
