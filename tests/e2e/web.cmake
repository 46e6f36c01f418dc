# The scenarios against the site, in Debian's Chromium, headless: the site
# served on 127.0.0.1 and driven over the DevTools protocol with real input;
# the orca group in a Chromium on a screen of its own, read by Orca.
jadwal_e2e_groups(web groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.web.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target web
                   --program ${PROJECT_BINARY_DIR}/site --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.web.${group} PROPERTIES LABELS "e2e;web"
                       TIMEOUT 300)
endforeach()
# Orca runs once per user: the web tree's reader run takes the same lock as
# the Linux trees' (qt.cmake), so that one ctest over every tree runs them in
# turn.
if("orca" IN_LIST groups)
  set_tests_properties(e2e.web.orca PROPERTIES RESOURCE_LOCK jadwal_orca)
endif()

# And in Debian's Firefox ESR, in a window on its own Xvfb display, driven
# over WebDriver BiDi with real key and pointer actions: the scenarios both
# browsers' protocols reach.
jadwal_e2e_groups(firefox groups)
foreach(group IN LISTS groups)
  add_test(NAME e2e.firefox.${group}
           COMMAND ${Python3_EXECUTABLE} ${runner} --target firefox
                   --program ${PROJECT_BINARY_DIR}/site --group ${group}
                   --artifacts ${artifacts})
  set_tests_properties(e2e.firefox.${group} PROPERTIES
                       LABELS "e2e;web;firefox" TIMEOUT 300)
endforeach()

# Where the harness runs them (tests/harness/browser.py, firefox.py).
find_program(JADWAL_CHROMIUM chromium PATHS /usr/lib/chromium NO_DEFAULT_PATH)
jadwal_tests_need("${JADWAL_CHROMIUM}"
                  "Chromium (/usr/lib/chromium/chromium) is not installed"
                  "^e2e\\.web\\.")
find_program(JADWAL_FIREFOX firefox-esr PATHS /usr/lib/firefox-esr
             NO_DEFAULT_PATH)
jadwal_tests_need("${JADWAL_FIREFOX}"
                  "Firefox (/usr/lib/firefox-esr/firefox-esr) is not installed"
                  "^e2e\\.firefox\\.")
find_program(JADWAL_ORCA orca)
jadwal_tests_need("${JADWAL_ORCA}" "Orca (orca) is not on PATH"
                  "^e2e\\.web\\.orca$")
