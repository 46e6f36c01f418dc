# The scenarios against the Qt program.
# Another program's window that offers a long text by drag and drop.
add_executable(jadwal_drag_source drag_source.cpp)
target_link_libraries(jadwal_drag_source PRIVATE Qt6::Widgets)
jadwal_warnings(jadwal_drag_source)

jadwal_e2e_groups(qt groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.qt.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target qt
                   --program $<TARGET_FILE:jadwal> --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.qt.${group} PROPERTIES LABELS "e2e;qt"
                       TIMEOUT 300
                       ENVIRONMENT
                       "JADWAL_DRAG_SOURCE=$<TARGET_FILE:jadwal_drag_source>")
endforeach()
# Orca refuses to start while another one runs for the same user: one
# screen-reader run at a time, across every build tree of one ctest.
if("orca" IN_LIST groups)
  set_tests_properties(e2e.qt.orca PROPERTIES RESOURCE_LOCK jadwal_orca)
endif()
find_program(JADWAL_ORCA orca)
jadwal_tests_need("${JADWAL_ORCA}" "Orca (orca) is not on PATH" "^e2e\\.qt\\.orca$")
