# The Windows program under Wine: the soak, and the random input.
add_executable(jadwal_soak win32/soak_main.cpp win32/resource_count.cpp)
target_include_directories(jadwal_soak PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(jadwal_soak PRIVATE jadwal_window jadwal_runtime)
jadwal_warnings(jadwal_soak)
jadwal_add_resources(jadwal_soak)

set(runner ${CMAKE_CURRENT_SOURCE_DIR}/run_win32_soak.py)
set(common --program $<TARGET_FILE:jadwal_soak>
           --template ${CMAKE_CURRENT_BINARY_DIR}/wine-template)
add_test(NAME soak.win32.wine_prefix
         COMMAND ${Python3_EXECUTABLE} ${runner} ${common}
                 --workdir ${CMAKE_CURRENT_BINARY_DIR}/prefix-setup
                 --template-only)
set_tests_properties(soak.win32.wine_prefix PROPERTIES
                     FIXTURES_SETUP jadwal_soak_wine TIMEOUT 300)
foreach(mode soak leak-controls)
  add_test(NAME soak.win32.${mode}
           COMMAND ${Python3_EXECUTABLE} ${runner} ${common}
                   --workdir ${CMAKE_CURRENT_BINARY_DIR}/${mode} --${mode})
  set_tests_properties(soak.win32.${mode} PROPERTIES
                       FIXTURES_REQUIRED jadwal_soak_wine TIMEOUT 600)
endforeach()

add_executable(jadwal_peek random/win32_peek.cpp)
target_include_directories(jadwal_peek PRIVATE ${PROJECT_SOURCE_DIR})
jadwal_warnings(jadwal_peek)
jadwal_link_options(jadwal_peek)
jadwal_add_random_input(
  wine PEEK jadwal_peek
  ARGS --template ${CMAKE_CURRENT_BINARY_DIR}/wine-template
  PROPERTIES FIXTURES_REQUIRED jadwal_soak_wine)
jadwal_tests_need("${JADWAL_WINE}" "Wine (wine) is not on PATH"
                  "^(soak\\.win32|random_input\\.wine)\\.")
