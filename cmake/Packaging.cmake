# The Debian package: `cpack -G DEB` in the build folder gives
# kalvenor_<version>_<arch>.deb with everything `cmake --install` places,
# below /usr: the game in /usr/games, the copyright file and the changelog in
# /usr/share/doc/kalvenor. It is a native package (its version has no Debian
# revision). Library dependencies come from dpkg-shlibdeps; the Chinese font
# the texts are drawn in is named by hand, as no library links it.
# scripts/package_check.sh holds it to lintian.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kalvenor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Kalvenor developers")
set(CPACK_PACKAGE_CONTACT "The Kalvenor developers <dev@kalvenor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle: clear a board of one hundred tiles by their sums")
set(CPACK_PACKAGE_DESCRIPTION "One hundred tiles numbered 1 to 100 stand in a 10 x 10 grid. Swapping two
tiles of one row or column adds their numbers and removes the tile bearing
the result. The game is won when the last two tiles, summing to 100, vanish
together. Its texts are Chinese. Includes kalvenor-replay, which replays a
step list without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KALVENOR_PROJECT_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The control files with the modes dpkg itself gives them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
# The Wayland platform plugin; X11's comes with the Qt libraries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
