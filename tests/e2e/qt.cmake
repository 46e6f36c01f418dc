# The scenarios against the Qt program.
jadwal_e2e_groups(qt groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.qt.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target qt
                   --program $<TARGET_FILE:jadwal> --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.qt.${group} PROPERTIES LABELS "e2e;qt"
                       TIMEOUT 300)
endforeach()
