# jadwal_add_resources(target): the program's site, next to the program:
# its page (with the program's script and wasm in it), the picture, the icons, the web app
# manifest and the service worker that keeps the site for use offline. jadwal's is
# site/, another program's site-<name>/ (jadwal_put_fails: site-put_fails/).
# gzip writes the compressed copies of the text files (below).
find_program(JADWAL_GZIP gzip REQUIRED)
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
  # The page holds the program, its script and its wasm (page.cpp).
  set(outputs ${site}/index.html)
  add_custom_command(
    OUTPUT ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${JADWAL_NODE_RUN} $<TARGET_FILE:jadwal_page>
            ${site} ${JADWAL_WEB_DIR}/early.js $<TARGET_FILE:${target}>
            $<TARGET_FILE_DIR:${target}>/${target}.wasm
    DEPENDS jadwal_page ${target} ${JADWAL_WEB_DIR}/early.js
    COMMENT "Writing the page of ${target}" VERBATIM)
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
  # Beside each text file its gzipped copy, for a server that sends files
  # compressed as they are stored (nginx's gzip_static, Caddy's
  # precompressed): the same bytes from every build (no name, no time).
  # The service worker keeps the files themselves, not these.
  set(texts ${outputs} ${site}/sw.js)
  list(FILTER texts INCLUDE REGEX "\\.(html|css|js|wasm|svg|webmanifest)$")
  set(compressed "")
  foreach(text IN LISTS texts)
    add_custom_command(OUTPUT ${text}.gz
                       COMMAND ${JADWAL_GZIP} -9 -n -k -f ${text}
                       DEPENDS ${text} VERBATIM)
    list(APPEND compressed ${text}.gz)
  endforeach()
  add_custom_target(${target}_site ALL DEPENDS ${outputs} ${site}/sw.js
                                               ${compressed})
  set_target_properties(${target} PROPERTIES JADWAL_SITE ${site})
endfunction()
