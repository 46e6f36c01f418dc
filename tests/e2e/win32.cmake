# The scenarios against the Windows program under Wine.
# Reads a Wine message box's texts from inside the same Wine session.
add_executable(jadwal_window_text window_text.cpp)
target_link_libraries(jadwal_window_text PRIVATE jadwal_win32_api)
target_link_options(jadwal_window_text PRIVATE -municode)
jadwal_link_options(jadwal_window_text)
jadwal_warnings(jadwal_window_text)
# Reads the window over MSAA, as a screen reader does, from another process
# in the same Wine session.
add_executable(jadwal_msaa_probe msaa_probe.cpp)
target_link_libraries(jadwal_msaa_probe PRIVATE jadwal_win32_api)
target_link_options(jadwal_msaa_probe PRIVATE -municode)
jadwal_link_options(jadwal_msaa_probe)
target_link_libraries(jadwal_msaa_probe PRIVATE oleacc ole32 oleaut32 uuid)
jadwal_warnings(jadwal_msaa_probe)

# Next to the artifacts, so that each run's prefix can hard-link it.
set(template ${CMAKE_CURRENT_BINARY_DIR}/wine-template)
add_test(NAME e2e.wine.prefix
         COMMAND ${Python3_EXECUTABLE} ${runner} --make-wine-template
                 ${template})
set_tests_properties(e2e.wine.prefix PROPERTIES
                     FIXTURES_SETUP jadwal_e2e_wine LABELS "e2e;wine"
                     TIMEOUT 300)
jadwal_e2e_groups(wine groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.wine.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target wine
                   --program $<TARGET_FILE:jadwal>
                   --window-text $<TARGET_FILE:jadwal_window_text>
                   --wine-template ${template} --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.wine.${group} PROPERTIES
                       FIXTURES_REQUIRED jadwal_e2e_wine LABELS "e2e;wine"
                       TIMEOUT 300)
endforeach()
jadwal_tests_need("${JADWAL_WINE}" "Wine (wine) is not on PATH" "^e2e\\.wine\\.")
