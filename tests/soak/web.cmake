# The page in headless Chromium (web) and in Firefox on its own display: the
# random input through the browser's real input, against the site and
# against its twin whose result box refuses every put.
get_target_property(site jadwal JADWAL_SITE)
get_target_property(faulty_site jadwal_put_fails JADWAL_SITE)
foreach(browser web firefox)
  jadwal_add_random_input(${browser} PROGRAM ${site} FAULTY ${faulty_site})
endforeach()

# The soak: 100,000 presses in one tab, the heap, the nodes and the
# listeners counted after a forced collection. Each control leaks one kind
# on purpose: the count must name it.
set(soak ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web_soak.py
         --site ${site})
add_test(NAME soak.web.presses
         COMMAND ${soak} --workdir ${CMAKE_CURRENT_BINARY_DIR}/soak-web)
set_tests_properties(soak.web.presses PROPERTIES TIMEOUT 600)
foreach(kind heap node listener)
  add_test(NAME soak.web.leak_control.${kind}
           COMMAND ${soak} --presses 3000 --warmup 200 --question-every 500
                   --leak ${kind}
                   --workdir ${CMAKE_CURRENT_BINARY_DIR}/soak-web-${kind})
  set_tests_properties(soak.web.leak_control.${kind} PROPERTIES
                       TIMEOUT 300 PASS_REGULAR_EXPRESSION "grown:[a-z ]* ${kind}")
endforeach()

jadwal_tests_need("${JADWAL_CHROMIUM}"
                  "Chromium (/usr/lib/chromium/chromium) is not installed"
                  "^(random_input|soak)\\.web\\.")
jadwal_tests_need("${JADWAL_FIREFOX}"
                  "Firefox (/usr/lib/firefox-esr/firefox-esr) is not installed"
                  "^random_input\\.firefox\\.")
