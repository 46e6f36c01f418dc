# Two releases of this commit from two clones, compared byte for byte
# (release.sh makes every build itself).
if(CMAKE_PROJECT_INCLUDE)  # a sanitizer tree: the plain Linux tree does this
  return()
endif()
find_program(JADWAL_GIT git)
set(unsigned_release ${CMAKE_CURRENT_BINARY_DIR}/unsigned-release)
add_test(NAME release.reproducible
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/reproducible_test.sh
                 ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/reproducible
                 ${unsigned_release})
set_tests_properties(release.reproducible PROPERTIES TIMEOUT 600 LABELS release
                     FIXTURES_SETUP unsigned_release)
# That release signed with throwaway keys and checked with the standard
# tools, and release.sh refusing wrong keys.
add_test(NAME release.signed
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/signed_test.py
                 --release ${unsigned_release}
                 --work ${CMAKE_CURRENT_BINARY_DIR}/signed)
set_tests_properties(release.signed PROPERTIES TIMEOUT 300 LABELS release
                     FIXTURES_REQUIRED unsigned_release)
jadwal_tests_need("${JADWAL_GIT}" "git is not on PATH"
                  "^release\\.(reproducible|signed)$")
if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
  set(checkout ON)
endif()
jadwal_tests_need("${checkout}" "${PROJECT_SOURCE_DIR} is no git checkout"
                  "^release\\.(reproducible|signed)$")
