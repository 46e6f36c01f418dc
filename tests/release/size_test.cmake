# The program file stays within its budget: one small file to copy anywhere.
#   cmake -DPROGRAM=... -DBUDGET=<bytes> -P size_test.cmake
file(SIZE ${PROGRAM} size)
message("${PROGRAM}: ${size} bytes, budget ${BUDGET}")
if(size GREATER BUDGET)
  math(EXPR over "${size} - ${BUDGET}")
  message(FATAL_ERROR "${over} bytes over the budget")
endif()
