# What each Windows program carries besides its code (windres): the game's
# icon, the version information Explorer shows, and the manifest: UTF-8 as the
# code page of its file names and arguments for every program, and for the
# window program its DPI awareness and the common controls' look.
#
#   kalvenor_win32_resources(<target> DESCRIPTION <text> MANIFEST <file.manifest>)

set(KALVENOR_WINDOWS_DATA "${PROJECT_SOURCE_DIR}/data/windows")
set(KALVENOR_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
set(KALVENOR_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")

# The window is laid out in pixels (a 564 x 500 client area, 50-pixel tiles,
# 21-pixel captions) and the toolkit does not scale them: DPI-unaware. On a
# scaled screen Windows stretches the whole window, tiles, captions, step box
# and message boxes alike, so that they keep their proportions; GDI scaling
# draws its texts and frames at the screen's resolution instead of blowing up
# a 96-DPI bitmap. A system-aware window that did not scale would come out
# small, its system font grown and its tiles not.
set(KALVENOR_DPI_AWARE "false")
set(KALVENOR_DPI_AWARENESS "unaware")
set(KALVENOR_DPI_NOTE "DPI-unaware, GDI-scaled: the window is laid out in pixels and stretched by Windows as a whole.")

# The icon, from the PNGs the Linux build installs (ImageMagick's convert).
find_program(KALVENOR_CONVERT convert REQUIRED)
set(KALVENOR_ICO "${PROJECT_BINARY_DIR}/windows/kalvenor.ico")
set(ico_pngs "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND ico_pngs "${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/kalvenor.png")
endforeach()
add_custom_command(OUTPUT "${KALVENOR_ICO}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/windows"
  COMMAND "${KALVENOR_CONVERT}" ${ico_pngs} "${KALVENOR_ICO}"
  DEPENDS ${ico_pngs}
  COMMENT "Building the icon kalvenor.ico"
  VERBATIM)
add_custom_target(kalvenor_ico DEPENDS "${KALVENOR_ICO}")

function(kalvenor_win32_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 RES "" "DESCRIPTION;MANIFEST" "")
  get_target_property(KALVENOR_RC_NAME ${target} OUTPUT_NAME)
  if(NOT KALVENOR_RC_NAME)
    set(KALVENOR_RC_NAME ${target})
  endif()
  set(KALVENOR_RC_DESCRIPTION "${RES_DESCRIPTION}")
  set(KALVENOR_MANIFEST "${PROJECT_BINARY_DIR}/windows/${target}.exe.manifest")
  set(rc "${PROJECT_BINARY_DIR}/windows/${target}.rc")
  configure_file("${KALVENOR_WINDOWS_DATA}/${RES_MANIFEST}" "${KALVENOR_MANIFEST}" @ONLY)
  configure_file("${KALVENOR_WINDOWS_DATA}/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS "${KALVENOR_ICO};${KALVENOR_MANIFEST}")
  add_dependencies(${target} kalvenor_ico)
endfunction()
