# Where an installed Kalvenor keeps its parts, below CMAKE_INSTALL_PREFIX
# (GNUInstallDirs names the standard folders; the tools go to its bin/).
# The layout is the same whatever the prefix, so that the Debian package
# (prefix /usr) and any `cmake --install` agree.
#
#   KALVENOR_APP_ID            the desktop's name for the game: desktop entry,
#                              metainfo and icon files are named after it
#   KALVENOR_GAME_DIR          the game's folder: games/ (/usr/games,
#                              /usr/local/games), where the file system's
#                              layout keeps games apart from other programs
#   KALVENOR_MODULE_DIR        the sound module's folder: lib/<arch>/kalvenor
#   KALVENOR_MODULE_FROM_GAME_DIR the same folder seen from the game's folder;
#                              the game looks there, so an installed tree may
#                              move (DESTDIR, another prefix) and still sound
#   KALVENOR_DOC_DIR           the copyright file and the changelog
#   KALVENOR_LINTIAN_DIR       the package's lintian overrides

set(KALVENOR_APP_ID "org.example.kalvenor")
set(KALVENOR_GAME_DIR "games" CACHE STRING "The game's folder below the prefix (the tools go to CMAKE_INSTALL_BINDIR)")
# Below the system's folder for the machine's libraries where it has one
# (lib/x86_64-linux-gnu on Debian), whatever the prefix. (In a folder right
# below /usr/lib the package would run ldconfig for it, which a module that
# only the game loads does not need.)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KALVENOR_MODULE_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kalvenor")
else()
  set(KALVENOR_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/kalvenor")
endif()
set(KALVENOR_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/kalvenor")
set(KALVENOR_LINTIAN_DIR "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides")
file(RELATIVE_PATH KALVENOR_MODULE_FROM_GAME_DIR
  "${CMAKE_INSTALL_PREFIX}/${KALVENOR_GAME_DIR}"
  "${CMAKE_INSTALL_PREFIX}/${KALVENOR_MODULE_DIR}")
