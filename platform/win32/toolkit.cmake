# The Win32 backend: 32-bit Windows programs made with mingw-w64
# (cmake/mingw-w64-i686.cmake), run under Wine by the tests.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  message(FATAL_ERROR "The win32 backend builds Windows programs: configure with the "
                      "windows-x86 preset, whose toolchain file is mingw-w64's.")
endif()

# Nothing in the Windows program throws: without the unwinder and
# libstdc++'s exception classes the program file is far smaller.
add_compile_options(-fno-exceptions)
# Each function in a section of its own, so that the linker leaves out
# what nothing calls (jadwal_link_options).
add_compile_options(-ffunction-sections -fdata-sections)
# Small beats fast: nothing in the program is hot, and it is one file to
# copy. After the build type's -O3, so this one holds.
add_compile_options(-Os)

# jadwal_link_options(target): how the tree's Windows programs are linked.
# Each is one file that runs from any folder: the compiler's runtime linked
# in, ASLR and DEP on, large-address-aware (4 GB to work in on 64-bit
# Windows, not 2), no unused sections, no symbols. On a library (the
# runtime) the options go to every program that links it.
function(jadwal_link_options target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope INTERFACE)
  endif()
  target_link_options(${target} ${scope}
    -static -static-libgcc -static-libstdc++
    -Wl,--dynamicbase,--nxcompat,--large-address-aware,--gc-sections
    -s)
endfunction()
