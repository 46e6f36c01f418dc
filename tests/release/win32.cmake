# The program file within 128 KiB and its PE header, and the Windows
# Installer package installed, upgraded and removed under Wine, and the
# version the program and the package carry.
add_test(NAME release.size
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:jadwal> -DBUDGET=131072
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/size_test.cmake)
set_tests_properties(release.size PROPERTIES LABELS release)
add_test(NAME release.pe_header
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:jadwal>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/pe_header_test.cmake)
set_tests_properties(release.pe_header PROPERTIES LABELS release)

add_test(NAME release.msi
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/msi_test.py
                 --msi ${PROJECT_BINARY_DIR}/jadwal-${PROJECT_VERSION}.msi
                 --version ${PROJECT_VERSION} --program $<TARGET_FILE:jadwal>
                 --work ${CMAKE_CURRENT_BINARY_DIR}/msi)
set_tests_properties(release.msi PROPERTIES TIMEOUT 300 LABELS "release;wine")
add_test(NAME release.version
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/version_test.py
                 --version ${PROJECT_VERSION} --program $<TARGET_FILE:jadwal>
                 --msi ${PROJECT_BINARY_DIR}/jadwal-${PROJECT_VERSION}.msi)
set_tests_properties(release.version PROPERTIES LABELS release)
jadwal_tests_need("${JADWAL_WIXL}" "wixl (msitools) is not on PATH"
                  "^release\\.(msi|version)$")
jadwal_tests_need("${JADWAL_WINE}" "Wine (wine) is not on PATH" "^release\\.msi$")
