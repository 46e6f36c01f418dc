# The program on a runtime whose start fails at one step, or whose exit
# question cannot be shown, one program for each: each failure must be
# reported and end the program with exit code 1.
jadwal_add_win32_runtime(jadwal_runtime_start_faults)
target_compile_options(jadwal_runtime_start_faults PRIVATE
                       -include ${CMAKE_CURRENT_SOURCE_DIR}/start_faults.h)
set(failing_steps class window control messages question)
set(reports
    "Form1: registering its window class failed"
    "Form1: creating its window failed"
    "cmdkeluar: creating its window failed"
    "Form1: reading its messages failed"
    "Form1: showing a message failed")
# The system error each stand-in sets (start_fails.cpp).
set(codes 8 8 8 87 8)
foreach(step ${failing_steps})
  set(program jadwal_start_fails_${step})
  add_executable(${program} start_fails.cpp)
  target_compile_definitions(${program} PRIVATE JADWAL_FAILING=L"${step}")
  target_link_libraries(${program} PRIVATE jadwal_window
                        jadwal_runtime_start_faults)
  jadwal_warnings(${program})
  jadwal_add_resources(${program})
endforeach()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(step report code IN ZIP_LISTS failing_steps reports codes)
  add_test(NAME win32.start_fails.${step}
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE}
                   -DRUNNER=${PROJECT_SOURCE_DIR}/tests/win32/run_under_wine.py
                   -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-prefix
                   -DPROGRAM=$<TARGET_FILE:jadwal_start_fails_${step}>
                   "-DREPORT=${report}" -DCODE=${code}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/expect_report.cmake)
  # One prefix, made by whichever runs first.
  set_tests_properties(win32.start_fails.${step} PROPERTIES
                       TIMEOUT 300 RESOURCE_LOCK jadwal_fault_wine_prefix)
endforeach()
jadwal_tests_need("${JADWAL_WINE}" "Wine (wine) is not on PATH"
                  "^win32\\.start_fails\\.")
