# The scenarios against the site, in Debian's Chromium, headless: the site
# served on 127.0.0.1 and driven over the DevTools protocol with real input.
jadwal_e2e_groups(web groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.web.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target web
                   --program ${PROJECT_BINARY_DIR}/site --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.web.${group} PROPERTIES LABELS "e2e;web"
                       TIMEOUT 300)
endforeach()

# And in Debian's Firefox ESR, in a window on its own Xvfb display, driven
# over WebDriver BiDi with real key and pointer actions: the scenarios both
# browsers' protocols reach.
set(firefox /usr/lib/firefox-esr/firefox-esr)
if(NOT EXISTS ${firefox})
  message(FATAL_ERROR "${firefox} is missing: sh scripts/install-deps.sh "
                      "installs Debian's firefox-esr")
endif()
jadwal_e2e_groups(firefox groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.firefox.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target firefox
                   --program ${PROJECT_BINARY_DIR}/site --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.firefox.${group} PROPERTIES
                       LABELS "e2e;web;firefox" TIMEOUT 300)
endforeach()
