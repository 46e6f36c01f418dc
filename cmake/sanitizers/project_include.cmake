# Included right after project() in the linux-asan tree (the preset sets
# CMAKE_PROJECT_INCLUDE to this file): every program linked there carries the
# sanitizers' default options and the leak suppressions below, however it is
# started (ctest, the e2e drivers, by hand).
file(READ ${CMAKE_CURRENT_LIST_DIR}/lsan.supp JADWAL_LSAN_SUPPRESSIONS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/lsan.supp
             ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp.in
               ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp @ONLY)
add_library(jadwal_sanitizer_defaults OBJECT
            ${CMAKE_BINARY_DIR}/sanitizer_defaults.cpp)
link_libraries(jadwal_sanitizer_defaults)
