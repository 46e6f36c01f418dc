# jadwal on a Linux desktop: `cmake --install` puts the program, its menu
# entry, its icons, its software centres' listing (AppStream), its manual
# page and its copyright where desktops and Debian look for them; the target jadwal_deb makes a Debian package of the
# same files (packaging/make_deb.py).
include(GNUInstallDirs)

install(TARGETS jadwal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/jadwal.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/io.github.jadwal.jadwal.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${JADWAL_PACKAGING_DIR}/jadwal.1.in ${PROJECT_BINARY_DIR}/jadwal.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/jadwal.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${JADWAL_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Made on request only (`all` leaves it out): it runs `cmake --install`.
set(JADWAL_DEB_DIR ${PROJECT_BINARY_DIR}/deb CACHE INTERNAL "")
add_custom_target(
  jadwal_deb
  COMMAND ${Python3_EXECUTABLE} ${JADWAL_PACKAGING_DIR}/make_deb.py
          --build-dir ${PROJECT_BINARY_DIR} --version ${PROJECT_VERSION}
          ${jadwal_package_time} --output-dir ${JADWAL_DEB_DIR}
  DEPENDS jadwal
  COMMENT "Making jadwal_${PROJECT_VERSION}_*.deb" VERBATIM)
