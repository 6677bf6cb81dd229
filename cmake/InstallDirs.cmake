# Where an installed Kalvenor keeps its parts, below CMAKE_INSTALL_PREFIX
# (GNUInstallDirs names the standard folders).
#
#   KALVENOR_APP_ID            the desktop's name for the game: desktop entry,
#                              metainfo and icon files are named after it
#   KALVENOR_MODULE_DIR        the sound module's folder
#   KALVENOR_MODULE_FROM_BINDIR the same folder seen from the programs' folder;
#                              the game looks there, so an installed tree may
#                              move (DESTDIR, another prefix) and still sound

set(KALVENOR_APP_ID "org.example.kalvenor")
set(KALVENOR_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/kalvenor")
file(RELATIVE_PATH KALVENOR_MODULE_FROM_BINDIR
  "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
  "${CMAKE_INSTALL_PREFIX}/${KALVENOR_MODULE_DIR}")
