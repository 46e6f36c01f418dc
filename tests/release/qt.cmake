# Two releases of this commit from two clones, compared byte for byte
# (release.sh makes every build itself).
if(CMAKE_PROJECT_INCLUDE)  # a sanitizer tree: the plain Linux tree does this
  return()
endif()
find_program(JADWAL_GIT git)
add_test(NAME release.reproducible
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/reproducible_test.sh
                 ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/reproducible)
set_tests_properties(release.reproducible PROPERTIES TIMEOUT 600 LABELS release)
jadwal_tests_need("${JADWAL_GIT}" "git is not on PATH" "^release\\.reproducible$")
if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(checkout ON)
endif()
jadwal_tests_need("${checkout}" "${PROJECT_SOURCE_DIR} is no git checkout"
                  "^release\\.reproducible$")
