# jadwal_warnings(target): the project's warning set on one target.
function(jadwal_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wconversion -Wno-sign-conversion)
  if(JADWAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
