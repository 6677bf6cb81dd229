# The Windows build (KALVENOR_PLATFORM=win32, cross-built with
# cmake/mingw-w64.cmake): no Qt; every program one statically linked .exe that
# imports only Windows' own libraries.

if(NOT WIN32)
  message(FATAL_ERROR "KALVENOR_PLATFORM=win32 builds for Windows: "
    "configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake")
endif()

add_link_options(-static -static-libgcc -static-libstdc++)
# Windows 10's API (the UTF-8 code page in the manifest needs 1903 or later).
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# nlohmann_json is headers only: the host's copy serves, seen through a folder
# that holds nothing else of the host's include folder.
find_package(nlohmann_json 3 QUIET)
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(KALVENOR_HOST_JSON_DIR nlohmann/json.hpp PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(json_root "${PROJECT_BINARY_DIR}/host-headers")
  file(MAKE_DIRECTORY "${json_root}")
  file(CREATE_LINK "${KALVENOR_HOST_JSON_DIR}/nlohmann" "${json_root}/nlohmann" SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${json_root}")
endif()

# GoogleTest built from its sources (Debian's /usr/src/googletest) by the
# cross compiler, as GTest::gtest and GTest::gtest_main.
set(KALVENOR_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources, for the Windows tests")
macro(kalvenor_cross_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KALVENOR_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its own code is not held to the game's warnings.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endmacro()
