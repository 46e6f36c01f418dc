# Writes the site's service worker (sw.js.in) with the site's files, the
# SHA-256 of each, and a cache name made from their contents.
#   cmake -DSITE=... -DTEMPLATE=... -DFILES=a;b;... -P service_worker.cmake
set(contents "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  # The site's address is its page too: fetched once, as the page that
  # registered the worker was, and kept under both names.
  if(name STREQUAL "index.html")
    string(APPEND names "\n  ['./', '${hash}', '${name}'],")
  else()
    string(APPEND names "\n  ['${name}', '${hash}'],")
  endif()
endforeach()
string(SHA256 JADWAL_SITE_HASH "${contents}")
string(SUBSTRING ${JADWAL_SITE_HASH} 0 16 JADWAL_SITE_HASH)
set(JADWAL_SITE_FILES ${names})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
