# The same commit builds the same bytes, whatever the checkout's folder, the
# time of the build or the user. scripts/release.sh relies on this.

# No folder of this machine in any file: file names in debug information,
# __FILE__ and the like are written relative to the checkout. The build tree
# comes second, so that it wins when it lies inside the source tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# The time a release is of: the commit's, from the caller's environment.
# Without one a build carries the time it was linked, as usual.
set(JADWAL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE STRING
    "Seconds since 1970 written as the build's time (empty: now)")
if(JADWAL_SOURCE_DATE_EPOCH STREQUAL "")
  return()
endif()
if(NOT JADWAL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "JADWAL_SOURCE_DATE_EPOCH is not a number of seconds: "
                      "${JADWAL_SOURCE_DATE_EPOCH}")
endif()

# The linker writes the PE header's time stamp from SOURCE_DATE_EPOCH in its
# own environment: it gets the configured time whatever starts the build.
# (Qt's resource compiler reads it too, for the files' times, from the
# build's environment: scripts/release.sh exports it for the whole build.)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
    SOURCE_DATE_EPOCH=${JADWAL_SOURCE_DATE_EPOCH})
