# The scenarios against the site, in Debian's Chromium, headless: the site
# served on 127.0.0.1 and driven over the DevTools protocol with real input;
# the orca group in a Chromium on a screen of its own, read by Orca. And in
# Debian's Firefox ESR, in a window on its own Xvfb display, driven over
# WebDriver BiDi with real key and pointer actions: the scenarios both
# browsers' protocols reach.
get_target_property(site jadwal JADWAL_SITE)
foreach(browser web firefox)
  jadwal_e2e_groups(${browser} groups)
  set(labels e2e web ${browser})
  list(REMOVE_DUPLICATES labels)
  foreach(group IN LISTS groups)
    add_test(NAME e2e.${browser}.${group}
             COMMAND ${Python3_EXECUTABLE} ${runner} --target ${browser}
                     --program ${site} --group ${group}
                     --artifacts ${artifacts})
    set_tests_properties(e2e.${browser}.${group} PROPERTIES LABELS "${labels}"
                         TIMEOUT 300)
  endforeach()
endforeach()
# Orca runs once per user: the web tree's reader run takes the same lock as
# the Linux trees' (qt.cmake), so that one ctest over every tree runs them in
# turn.
if(TEST e2e.web.orca)
  set_tests_properties(e2e.web.orca PROPERTIES RESOURCE_LOCK jadwal_orca)
endif()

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
