# The Win32 floor, and the idle Wine process the start-up is measured from.
add_executable(jadwal_floor_win32 WIN32 floor/win32_floor.cpp)
target_include_directories(jadwal_floor_win32 PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(jadwal_floor_win32 PRIVATE ole32 windowscodecs shlwapi)
jadwal_warnings(jadwal_floor_win32)
jadwal_add_resources(jadwal_floor_win32)

add_executable(jadwal_bench_wine_idle floor/wine_idle.cpp)
jadwal_warnings(jadwal_bench_wine_idle)
# Linked as jadwal.exe is, so that the two load the same DLLs and their
# sizes compare.
jadwal_link_options(jadwal_floor_win32)
jadwal_link_options(jadwal_bench_wine_idle)

# The toolkit's limit: an empty window, nothing else.
add_executable(jadwal_limit_win32 WIN32 floor/win32_limit.cpp)
jadwal_warnings(jadwal_limit_win32)
jadwal_link_options(jadwal_limit_win32)
