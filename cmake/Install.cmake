# What `cmake --install` puts where, below CMAKE_INSTALL_PREFIX (and DESTDIR):
#
#   games/                      the game (KALVENOR_GAME_DIR)
#   bin/                        the other programs of KALVENOR_PROGRAMS
#   lib/<arch>/kalvenor/        the sound module, loaded at the first clip
#   share/applications/         the desktop entry
#   share/metainfo/             the AppStream metainfo
#   share/icons/hicolor/        the icon, scalable and 16 to 256 pixels
#   share/man/man1, man6        one manual page per program, gzip -9n
#   share/doc/kalvenor/         the copyright file (machine-readable, with
#                               the licence texts) and the changelog
#   share/lintian/overrides/    the package's lintian overrides, each with
#                               its reason
#
# A new program: add its target to KALVENOR_PROGRAMS and write its manual
# page as data/man/<program>.<section>. The suite's test
# every_program_is_installed fails while a program of src/app is missing here
# or has no page.

set(KALVENOR_PROGRAMS kalvenor kalvenor-replay kalvenor-solve)

# Keep in step with SIZES in tools/render_icons.sh and kIconSizes in
# src/platform/qt/widgets/main_window_widget.cpp.
set(KALVENOR_ICON_SIZES 16 22 24 32 48 64 128 256)

set(KALVENOR_RELEASE_DATE "2026-12-13")
set(KALVENOR_SCREENSHOT_URL "${KALVENOR_PROJECT_PAGE}/screenshot.png"
    CACHE STRING "Where the metainfo says the README's screenshot (docs/screenshot.png) is published")
set(KALVENOR_SCREENSHOT_WIDTH 564)
set(KALVENOR_SCREENSHOT_HEIGHT 500)

set(data "${PROJECT_SOURCE_DIR}/data")

# The manual page of a program: data/man/<program>.<section>.
function(kalvenor_manual_page program out_page)
  file(GLOB pages "${data}/man/${program}.[1-9]")
  set(${out_page} "${pages}" PARENT_SCOPE)
endfunction()

# Compressed as Debian asks: the most, without the name and time of the
# source, so that two builds give the same bytes.
find_program(KALVENOR_GZIP gzip REQUIRED)
set(compressed_dir "${PROJECT_BINARY_DIR}/data/compressed")
function(kalvenor_compressed source out_file)
  get_filename_component(name "${source}" NAME)
  set(compressed "${compressed_dir}/${name}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${compressed_dir}"
    COMMAND sh -c "\"$1\" -9n -c \"$2\" >\"$3\"" sh "${KALVENOR_GZIP}" "${source}" "${compressed}"
    DEPENDS "${source}" VERBATIM)
  set(${out_file} "${compressed}" PARENT_SCOPE)
endfunction()

set(KALVENOR_PROVIDED_BINARIES "")
set(compressed_files "")
foreach(program IN LISTS KALVENOR_PROGRAMS)
  set(program_dir ${CMAKE_INSTALL_BINDIR})
  if(program STREQUAL "kalvenor")
    set(program_dir ${KALVENOR_GAME_DIR})
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${program_dir})
  kalvenor_manual_page(${program} page)
  if(page)
    string(REGEX REPLACE "^.*\\.([1-9])$" "\\1" section "${page}")
    kalvenor_compressed("${page}" compressed_page)
    list(APPEND compressed_files "${compressed_page}")
    install(FILES "${compressed_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
  endif()
  string(APPEND KALVENOR_PROVIDED_BINARIES "    <binary>${program}</binary>\n")
endforeach()
string(STRIP "${KALVENOR_PROVIDED_BINARIES}" KALVENOR_PROVIDED_BINARIES)
set(KALVENOR_PROVIDED_BINARIES "    ${KALVENOR_PROVIDED_BINARIES}")

install(TARGETS kalvenor_sound LIBRARY DESTINATION "${KALVENOR_MODULE_DIR}")

# The licence travels with every installed copy; the changelog is Debian's
# for a native package.
configure_file("${data}/debian/copyright.in" "${PROJECT_BINARY_DIR}/data/copyright" @ONLY)
kalvenor_compressed("${data}/debian/changelog" compressed_changelog)
list(APPEND compressed_files "${compressed_changelog}")
install(FILES "${PROJECT_BINARY_DIR}/data/copyright" "${compressed_changelog}" DESTINATION "${KALVENOR_DOC_DIR}")
add_custom_target(kalvenor_compressed_data ALL DEPENDS ${compressed_files})
# Where the package knowingly departs from lintian's expectations, and why.
install(FILES "${data}/debian/lintian-overrides" DESTINATION "${KALVENOR_LINTIAN_DIR}" RENAME kalvenor)

install(FILES "${data}/${KALVENOR_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

configure_file("${data}/${KALVENOR_APP_ID}.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/data/${KALVENOR_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/data/${KALVENOR_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(icon_theme "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${data}/icons/kalvenor.svg" DESTINATION "${icon_theme}/scalable/apps"
        RENAME "${KALVENOR_APP_ID}.svg")
foreach(size IN LISTS KALVENOR_ICON_SIZES)
  install(FILES "${data}/icons/hicolor/${size}x${size}/apps/kalvenor.png"
          DESTINATION "${icon_theme}/${size}x${size}/apps" RENAME "${KALVENOR_APP_ID}.png")
endforeach()

# For the suite: the executables of src/app that KALVENOR_PROGRAMS lacks, and
# the programs without a manual page.
get_property(app_targets DIRECTORY "${PROJECT_SOURCE_DIR}/src/app" PROPERTY BUILDSYSTEM_TARGETS)
set(KALVENOR_PROGRAMS_NOT_INSTALLED "")
foreach(target IN LISTS app_targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" AND NOT target IN_LIST KALVENOR_PROGRAMS)
    list(APPEND KALVENOR_PROGRAMS_NOT_INSTALLED ${target})
  endif()
endforeach()
set(KALVENOR_PROGRAMS_WITHOUT_MANUAL "")
foreach(program IN LISTS KALVENOR_PROGRAMS)
  kalvenor_manual_page(${program} page)
  if(NOT page)
    list(APPEND KALVENOR_PROGRAMS_WITHOUT_MANUAL ${program})
  endif()
endforeach()
