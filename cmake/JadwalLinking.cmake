# jadwal_link_options(target): how the tree's Windows programs are linked.
# Each is one file that runs from any folder: the compiler's runtime linked
# in, ASLR and DEP on, no unused sections, no symbols. On a library (the runtime) the options go
# to every program that links it. Nothing on other systems.
function(jadwal_link_options target)
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope INTERFACE)
  endif()
  target_link_options(${target} ${scope}
    -static -static-libgcc -static-libstdc++
    -Wl,--dynamicbase,--nxcompat,--gc-sections
    -s)
endfunction()
