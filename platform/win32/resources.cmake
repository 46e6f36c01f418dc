# jadwal_add_resources(target): the Windows resource script, with the icon,
# the picture, the manifest and the version resource.

# The version resource takes the project's version: numbers as they are,
# the texts as "major.minor" with two digits of minor ("1.00").
string(LENGTH "${PROJECT_VERSION_MINOR}" minor_digits)
if(minor_digits LESS 2)
  set(JADWAL_VERSION_TEXT ${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR})
else()
  set(JADWAL_VERSION_TEXT ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
endif()
configure_file(${JADWAL_RESOURCE_DIR}/version.h.in ${CMAKE_CURRENT_BINARY_DIR}/version.h @ONLY)
set(JADWAL_VERSION_DIR ${CMAKE_CURRENT_BINARY_DIR} CACHE INTERNAL "")

function(jadwal_add_resources target)
  target_sources(${target} PRIVATE ${JADWAL_RESOURCE_DIR}/jadwal.rc)
  # version.h, made above; the C++ sources never include it.
  target_include_directories(${target} PRIVATE ${JADWAL_VERSION_DIR})
  set_property(SOURCE ${JADWAL_RESOURCE_DIR}/jadwal.rc APPEND PROPERTY
               OBJECT_DEPENDS ${JADWAL_RESOURCE_DIR}/jadwal.ico
                              ${JADWAL_RESOURCE_DIR}/background.jpg
                              ${JADWAL_RESOURCE_DIR}/jadwal.manifest
                              ${JADWAL_RESOURCE_DIR}/resource_ids.h
                              ${JADWAL_VERSION_DIR}/version.h)
endfunction()
