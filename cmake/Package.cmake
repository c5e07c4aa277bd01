# Installing the game as a Linux desktop expects it, and the Debian package built from that.
#
# `cmake --install build --prefix DIR` lays out:
#   bin/quillmoss                                   the game
#   share/quillmoss/                                its content (scenes, models, sounds, ...)
#   share/applications/com.quillmoss.game.desktop   the desktop menu's entry
#   share/icons/hicolor/<size>/apps/                the icon (tools/make_icons.py)
#   share/metainfo/com.quillmoss.game.metainfo.xml  the software centre's description
#   share/man/man6/quillmoss.6.gz                   the manual page
# The installed game finds its content from where its executable is: <bin>/../share/quillmoss.
# scripts/package makes build/quillmoss_<version>_<arch>.deb of the same files through CPack.

include(GNUInstallDirs)

set(QM_APP_ID com.quillmoss.game)
set(QM_INSTALL_CONTENT ${CMAKE_INSTALL_DATADIR}/quillmoss)  # app/CMakeLists.txt looks for it there

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${packaging}/${QM_APP_ID}.metainfo.xml.in ${generated}/${QM_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/quillmoss.6.in ${generated}/quillmoss.6 @ONLY)
# gzip -n leaves out the name and time stamp, so the same page compresses to the same bytes.
add_custom_command(OUTPUT ${generated}/quillmoss.6.gz
                   COMMAND gzip -9 -n -k -f ${generated}/quillmoss.6
                   DEPENDS ${generated}/quillmoss.6 VERBATIM)
add_custom_target(qm_manual ALL DEPENDS ${generated}/quillmoss.6.gz)

install(TARGETS quillmoss RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${QM_INSTALL_CONTENT})
install(FILES ${packaging}/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${packaging}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${generated}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/quillmoss.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Its runtime dependencies come from the libraries the executable links
# (dpkg-shlibdeps reads them from the binary: SDL2, libepoxy, Bullet, Recast/Detour, SQLite, libcurl,
# stb, tinygltf, ...), plus what it opens by name rather than links: the DejaVu fonts the widgets are
# drawn in and the GL library libepoxy loads.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoss)
set(CPACK_PACKAGE_VERSION ${QM_RELEASE})
set(CPACK_PACKAGE_VENDOR "The Quillmoss developers")
set(CPACK_PACKAGE_CONTACT "The Quillmoss developers <games@quillmoss.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bird of prey game in an open valley")
set(CPACK_PACKAGE_DESCRIPTION "Walk, run, fly and hunt as an eagle in a valley of hills, a lake and woods.
Five levels, each one mission: hunt a rabbit, build a nest, crack an egg, strike
crows and beat the clock. Keyboard and mouse or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
# Links open through xdg-open and reminders show through notify-send where they are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libnotify-bin")
include(CPack)
