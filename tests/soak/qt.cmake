# The Qt program: the soak offscreen, and the random input on X.
add_executable(jadwal_soak_qt qt/soak_main.cpp)
target_include_directories(jadwal_soak_qt PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(jadwal_soak_qt PRIVATE jadwal_window jadwal_runtime)
jadwal_warnings(jadwal_soak_qt)
jadwal_add_resources(jadwal_soak_qt)

# Under the sanitizers every press costs several times more: a shorter soak.
if(jadwal_sanitized)
  set(presses 10000)
else()
  set(presses 100000)
endif()
set(offscreen QT_QPA_PLATFORM=offscreen QT_ACCESSIBILITY=0)
add_test(NAME soak.qt.presses
         COMMAND jadwal_soak_qt --presses ${presses})
set_tests_properties(soak.qt.presses PROPERTIES
                     ENVIRONMENT "${offscreen}" TIMEOUT 600)
# Each control leaks one kind on purpose: the count must name it.
foreach(kind widget fd memory)
  add_test(NAME soak.qt.leak_control.${kind}
           COMMAND jadwal_soak_qt --presses 3000 --warmup 200
                   --question-every 500 --leak ${kind})
  set_tests_properties(soak.qt.leak_control.${kind} PROPERTIES
                       ENVIRONMENT "${offscreen}" TIMEOUT 300
                       PASS_REGULAR_EXPRESSION "grown:[a-z ]* ${kind}")
endforeach()

# Preloaded into the unchanged program; the sanitized tree has no room
# for a second library ahead of the sanitizer runtime.
if(jadwal_sanitized)
  return()
endif()
add_library(jadwal_qt_peek SHARED random/qt_peek.cpp)
target_link_libraries(jadwal_qt_peek PRIVATE Qt6::Widgets)
target_include_directories(jadwal_qt_peek PRIVATE ${PROJECT_SOURCE_DIR})
jadwal_warnings(jadwal_qt_peek)
jadwal_add_random_input(qt PEEK jadwal_qt_peek)
