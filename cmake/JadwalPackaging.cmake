# jadwal on a Linux desktop: `cmake --install` puts the program, its menu
# entry and its icon where desktops look for them, and `cpack -G DEB` makes a
# Debian package of the same files.
if(NOT JADWAL_BACKEND STREQUAL "qt")
  return()
endif()

include(GNUInstallDirs)

install(TARGETS jadwal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/jadwal.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The 16 x 16 icon drawn four times larger, for menus and task bars.
install(FILES ${PROJECT_SOURCE_DIR}/resources/jadwal.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jadwal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "weekly lecture timetable of class 12.3A.31")
set(CPACK_PACKAGE_DESCRIPTION
    "One small window: press a day and the result box shows that day's\n\
lecture (time, course, lecturer code and room), or that there is none.")
set(CPACK_PACKAGE_CONTACT "jadwal maintainers <maintainers@jadwal.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt 6 libraries (and with libqt6gui6 its platform and image plugins)
# come from dpkg-shlibdeps; the look needs the fallback face of the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
include(CPack)
