# Runs a start-failure build under Wine (run_under_wine.py): it must show
# exactly one error report, saying "Run-time error in REPORT (CODE: ...)"
# with the system's words for the error code, and end with exit code 1.
#   cmake -DPYTHON=... -DRUNNER=... -DPREFIX=... -DPROGRAM=... -DREPORT=...
#         -DCODE=... -P expect_report.cmake
execute_process(COMMAND ${PYTHON} ${RUNNER} --prefix ${PREFIX} ${PROGRAM}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE output)
message("${output}")
set(expected "box jadwal|Run-time error in ${REPORT} (${CODE}: <the system's words>)\n")
# REPORT is letters, spaces and colons only: as a pattern it matches itself.
if(NOT output MATCHES "^box jadwal\\|Run-time error in ${REPORT} \\(${CODE}: [^()\n]+\\)\n$")
  message(FATAL_ERROR "expected the report\n${expected}but the program showed\n${output}")
endif()
if(NOT exit_code STREQUAL "1")
  message(FATAL_ERROR "exit code ${exit_code}, not 1")
endif()
