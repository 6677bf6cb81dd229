# Cross-building the Windows programs on Linux with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The -posix compiler, named outright: the -win32 one has no std::thread,
# std::mutex or std::condition_variable. ctest runs the .exe files under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KALVENOR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALVENOR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVENOR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVENOR_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the cross environment only; the
# build's own tools are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${KALVENOR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KALVENOR_WINE wine)
if(KALVENOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KALVENOR_WINE})
endif()

# The Windows build knows no other toolkit.
set(KALVENOR_PLATFORM win32 CACHE STRING "The window toolkit: qt or win32")
