# jadwal_add_resources(target): the program's site, next to the program:
# its page, its script and wasm, the picture, the icons, the web app
# manifest and the service worker that keeps the site for use offline. jadwal's is
# site/, another program's site-<name>/ (jadwal_put_fails: site-put_fails/).
function(jadwal_add_resources target)
  if(target STREQUAL "jadwal")
    set(site ${PROJECT_BINARY_DIR}/site)
  else()
    string(REGEX REPLACE "^jadwal_" "" name ${target})
    set(site ${PROJECT_BINARY_DIR}/site-${name})
  endif()
  set(icons ${JADWAL_RESOURCE_DIR}/hicolor)
  set(copies
      ${JADWAL_RESOURCE_DIR}/background.jpg background.jpg
      ${JADWAL_WEB_DIR}/question.svg question.svg
      ${JADWAL_WEB_DIR}/error.svg error.svg
      ${icons}/16x16/apps/jadwal.png jadwal-16.png
      ${icons}/32x32/apps/jadwal.png jadwal-32.png
      ${icons}/64x64/apps/jadwal.png jadwal-64.png
      ${JADWAL_RESOURCE_DIR}/web/jadwal-192.png jadwal-192.png
      ${JADWAL_RESOURCE_DIR}/web/jadwal-512.png jadwal-512.png
      ${JADWAL_WEB_DIR}/jadwal.webmanifest jadwal.webmanifest)
  set(outputs ${site}/index.html ${site}/jadwal.css ${site}/${target}.js
              ${site}/${target}.wasm)
  add_custom_command(
    OUTPUT ${site}/index.html ${site}/jadwal.css
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${JADWAL_NODE_RUN} $<TARGET_FILE:jadwal_page>
            ${site} ${target}.js ${JADWAL_WEB_DIR}/early.js
    DEPENDS jadwal_page ${JADWAL_WEB_DIR}/early.js
    COMMENT "Writing the page of ${target}" VERBATIM)
  add_custom_command(
    OUTPUT ${site}/${target}.js ${site}/${target}.wasm
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}>
            $<TARGET_FILE_DIR:${target}>/${target}.wasm ${site}
    DEPENDS ${target} VERBATIM)
  while(copies)
    list(POP_FRONT copies from to)
    add_custom_command(OUTPUT ${site}/${to}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
                       COMMAND ${CMAKE_COMMAND} -E copy ${from} ${site}/${to}
                       DEPENDS ${from} VERBATIM)
    list(APPEND outputs ${site}/${to})
  endwhile()
  # The service worker last: it names every other file and their contents.
  set(files ${outputs})
  list(TRANSFORM files REPLACE "^${site}/" "")
  add_custom_command(
    OUTPUT ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site}
            -DTEMPLATE=${JADWAL_WEB_DIR}/sw.js.in "-DFILES=${files}"
            -P ${JADWAL_WEB_DIR}/service_worker.cmake
    DEPENDS ${outputs} ${JADWAL_WEB_DIR}/sw.js.in
            ${JADWAL_WEB_DIR}/service_worker.cmake VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${outputs} ${site}/sw.js)
  set_target_properties(${target} PROPERTIES JADWAL_SITE ${site})
endfunction()
