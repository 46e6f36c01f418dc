# The Windows Installer package, jadwal-<version>.msi (packaging/make_msi.py,
# Debian's msitools), made with every build when wixl is there.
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
