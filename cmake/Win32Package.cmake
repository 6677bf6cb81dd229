# The Windows programs' resources, and what a player gets: the installer
# (NSIS) and the portable zip, made by the target windows_packages:
#
#   kalvenor-<version>-setup.exe   64-bit, Chinese, installs under Program
#                                  Files with a Start-menu shortcut and an
#                                  entry among the installed programs
#   kalvenor-<version>-win64.zip   the same programs in one folder, to unpack
#                                  anywhere
#
# both in the build folder.
include(cmake/Win32Resources.cmake)

kalvenor_win32_resources(kalvenor-replay DESCRIPTION "Kalvenor 步骤回放" MANIFEST console.exe.manifest)
kalvenor_win32_resources(kalvenor-solve DESCRIPTION "Kalvenor 求解" MANIFEST console.exe.manifest)
set(KALVENOR_WINDOWS_PROGRAMS kalvenor-replay kalvenor-solve)
set(KALVENOR_NSIS_DEFINES "")
if(TARGET kalvenor)
  kalvenor_win32_resources(kalvenor DESCRIPTION "Kalvenor ${PROJECT_VERSION} - 数字角力游戏" MANIFEST kalvenor.exe.manifest)
  list(PREPEND KALVENOR_WINDOWS_PROGRAMS kalvenor)
  set(KALVENOR_NSIS_DEFINES "!define HAVE_GAME")
endif()

# Everything in one folder: the programs find nothing beside themselves.
install(TARGETS ${KALVENOR_WINDOWS_PROGRAMS} RUNTIME DESTINATION .)

set(KALVENOR_NSIS_TITLE "Kalvenor 数字角力游戏")
set(KALVENOR_STAGE "${PROJECT_BINARY_DIR}/windows/Kalvenor")
set(KALVENOR_INSTALLER "${PROJECT_BINARY_DIR}/kalvenor-${PROJECT_VERSION}-setup.exe")
set(KALVENOR_ZIP "${PROJECT_BINARY_DIR}/kalvenor-${PROJECT_VERSION}-win64.zip")
set(KALVENOR_NSIS_INSTALL "")
set(KALVENOR_NSIS_REMOVE "")
foreach(program IN LISTS KALVENOR_WINDOWS_PROGRAMS)
  string(APPEND KALVENOR_NSIS_INSTALL "  File \"\${STAGE}/${program}.exe\"\n")
  string(APPEND KALVENOR_NSIS_REMOVE "  Delete \"$INSTDIR\\${program}.exe\"\n")
endforeach()
configure_file("${KALVENOR_WINDOWS_DATA}/installer.nsi.in" "${PROJECT_BINARY_DIR}/windows/installer.nsi" @ONLY)

find_program(KALVENOR_MAKENSIS makensis)
if(NOT KALVENOR_MAKENSIS)
  message(STATUS "Windows installer: not built (makensis not found; Debian package nsis)")
  return()
endif()
set(programs_files "")
foreach(program IN LISTS KALVENOR_WINDOWS_PROGRAMS)
  list(APPEND programs_files "$<TARGET_FILE:${program}>")
endforeach()
add_custom_command(OUTPUT "${KALVENOR_INSTALLER}" "${KALVENOR_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${KALVENOR_STAGE}"
  COMMAND "${CMAKE_COMMAND}" --install "${PROJECT_BINARY_DIR}" --prefix "${KALVENOR_STAGE}" --strip
  COMMAND "${KALVENOR_MAKENSIS}" -V2 -INPUTCHARSET UTF8 "${PROJECT_BINARY_DIR}/windows/installer.nsi"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${PROJECT_BINARY_DIR}/windows"
          "${CMAKE_COMMAND}" -E tar cf "${KALVENOR_ZIP}" --format=zip Kalvenor
  DEPENDS ${KALVENOR_WINDOWS_PROGRAMS} ${programs_files} "${PROJECT_BINARY_DIR}/windows/installer.nsi" "${KALVENOR_ICO}"
  COMMENT "Building the installer and the portable zip"
  VERBATIM)
add_custom_target(windows_packages DEPENDS "${KALVENOR_INSTALLER}" "${KALVENOR_ZIP}")
