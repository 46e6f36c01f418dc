# jadwal on a Linux desktop: `cmake --install` puts the program, its menu
# entry, its icons, its manual page and its copyright where desktops and
# Debian look for them; the target jadwal_deb makes a Debian package of the
# same files (packaging/make_deb.py), and on Windows builds jadwal_msi makes
# the Windows Installer package (packaging/make_msi.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JADWAL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The release's time, when there is one; the package scripts otherwise take
# SOURCE_DATE_EPOCH from their environment, or the present.
if(JADWAL_SOURCE_DATE_EPOCH)
  set(jadwal_package_time --source-date-epoch ${JADWAL_SOURCE_DATE_EPOCH})
endif()

if(JADWAL_BACKEND STREQUAL "win32")
  find_program(JADWAL_WIXL wixl)
  if(NOT JADWAL_WIXL)
    return()
  endif()
  set(msi ${PROJECT_BINARY_DIR}/jadwal-${PROJECT_VERSION}.msi)
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${Python3_EXECUTABLE} ${JADWAL_PACKAGING_DIR}/make_msi.py
            --version ${PROJECT_VERSION} --program $<TARGET_FILE:jadwal>
            --icon ${PROJECT_SOURCE_DIR}/resources/jadwal.ico
            --license ${PROJECT_SOURCE_DIR}/LICENSE ${jadwal_package_time}
            --output ${msi}
    DEPENDS jadwal ${JADWAL_PACKAGING_DIR}/make_msi.py
            ${JADWAL_PACKAGING_DIR}/jadwal.wxs
            ${PROJECT_SOURCE_DIR}/resources/jadwal.ico ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Making jadwal-${PROJECT_VERSION}.msi" VERBATIM)
  add_custom_target(jadwal_msi ALL DEPENDS ${msi})
  return()
endif()

include(GNUInstallDirs)

install(TARGETS jadwal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/jadwal.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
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
