# The Qt floor, the copies that end at their first paint, and the X probe.
add_executable(jadwal_floor_qt floor/qt_floor.cpp)
target_link_libraries(jadwal_floor_qt PRIVATE Qt6::Widgets)
jadwal_warnings(jadwal_floor_qt)
jadwal_add_resources(jadwal_floor_qt)

# The toolkit's limit: an empty window, nothing else.
add_executable(jadwal_limit_qt floor/qt_limit.cpp)
target_link_libraries(jadwal_limit_qt PRIVATE Qt6::Widgets)
jadwal_warnings(jadwal_limit_qt)

# Copies that end right after their first paint, for instruction counts.
add_executable(jadwal_first_paint ${PROJECT_SOURCE_DIR}/window/main.cpp
                                  probe/first_paint_exit.cpp)
target_link_libraries(jadwal_first_paint PRIVATE jadwal_window jadwal_runtime)
jadwal_add_resources(jadwal_first_paint)
add_executable(jadwal_floor_qt_first_paint floor/qt_floor.cpp
                                           probe/first_paint_exit.cpp)
target_link_libraries(jadwal_floor_qt_first_paint PRIVATE Qt6::Widgets)
jadwal_add_resources(jadwal_floor_qt_first_paint)

find_package(X11 COMPONENTS Xdamage Xtst)
if(X11_FOUND AND X11_Xdamage_FOUND AND X11_XTest_FOUND)
  add_executable(jadwal_bench_xprobe probe/xprobe.cpp)
  target_link_libraries(jadwal_bench_xprobe PRIVATE X11::X11 X11::Xdamage
                                                    X11::Xtst)
  jadwal_warnings(jadwal_bench_xprobe)
else()
  message(STATUS "bench: no Xdamage/XTest headers, jadwal_bench_xprobe skipped")
endif()
