# Makes the Debian package into WORK and checks what it installs, what it
# asks for and what lintian says of it. Run as:
#   cmake -DPYTHON=... -DMAKE_DEB=.../make_deb.py -DBUILD_DIR=... -DVERSION=...
#         -DWORK=... -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${PYTHON} ${MAKE_DEB} --build-dir ${BUILD_DIR}
                        --version ${VERSION} --output-dir ${WORK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "make_deb.py failed:\n${log}")
endif()
file(GLOB package ${WORK}/jadwal_*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one jadwal_*.deb in ${WORK}, found ${count}")
endif()

# Debian's own checks: no error, and no warning either (infos may stay).
# lintian leaves its ELF cache in TMPDIR: here, and removed.
file(MAKE_DIRECTORY ${WORK}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/tmp
                        lintian --no-cfg --fail-on error,warning
                        --display-level ">=warning" ${package}
                RESULT_VARIABLE complained OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(REMOVE_RECURSE ${WORK}/tmp)
if(complained)
  message(FATAL_ERROR "lintian:\n${log}")
endif()

# The version is the project's; the Qt 6 runtime comes from
# dpkg-shlibdeps, the fallback face from us.
execute_process(COMMAND dpkg-deb --field ${package} Version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "the package's version is ${version}, not ${VERSION}")
endif()
execute_process(COMMAND dpkg-deb --field ${package} Depends
                OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
foreach(needed libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation)
  if(NOT depends MATCHES "(^|[ ,|])${needed}([ ,(]|$)")
    message(FATAL_ERROR "Depends lacks ${needed}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${package} Recommends
                OUTPUT_VARIABLE recommends COMMAND_ERROR_IS_FATAL ANY)
if(NOT recommends MATCHES "qt6-wayland")
  message(FATAL_ERROR "Recommends lacks qt6-wayland: ${recommends}")
endif()

# Every file root's, with the modes Debian expects.
execute_process(COMMAND dpkg-deb --contents ${package}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" entries "${listing}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(d|-)(rwxr-xr-x|rw-r--r--) root/root ")
    message(FATAL_ERROR "not root's, or an odd mode: ${entry}")
  endif()
  if(entry MATCHES "^-rwx" AND NOT entry MATCHES " ./usr/bin/jadwal$")
    message(FATAL_ERROR "executable, and should not be: ${entry}")
  endif()
endforeach()

# Installed into a scratch root: everything where Debian looks for it.
set(root ${WORK}/root)
execute_process(COMMAND dpkg-deb --extract ${package} ${root}
                COMMAND_ERROR_IS_FATAL ANY)
set(expected usr/bin/jadwal usr/share/applications/jadwal.desktop
             usr/share/man/man1/jadwal.1.gz usr/share/doc/jadwal/copyright
             usr/share/doc/jadwal/changelog.gz
             usr/share/metainfo/io.github.jadwal.jadwal.metainfo.xml)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/jadwal.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "the package does not install /${path}")
  endif()
endforeach()
execute_process(COMMAND test -x ${root}/usr/bin/jadwal
                COMMAND_ERROR_IS_FATAL ANY)

# Each icon is a picture of the size its folder says.
foreach(size 16 22 24 32 48 64 128 256)
  execute_process(COMMAND identify -format "%w %h"
                          ${root}/usr/share/icons/hicolor/${size}x${size}/apps/jadwal.png
                  OUTPUT_VARIABLE found COMMAND_ERROR_IS_FATAL ANY)
  if(NOT found STREQUAL "${size} ${size}")
    message(FATAL_ERROR "the ${size}x${size} icon is ${found}")
  endif()
endforeach()

# The copyright file names the licence, the changelog the version, and the
# manual page reads without complaint from man.
file(READ ${root}/usr/share/doc/jadwal/copyright copyright)
if(NOT copyright MATCHES "MIT licence" OR NOT copyright MATCHES "License: Expat")
  message(FATAL_ERROR "the copyright file does not name the MIT licence")
endif()
execute_process(COMMAND gzip -dc ${root}/usr/share/doc/jadwal/changelog.gz
                OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
if(NOT changes MATCHES "^jadwal \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog starts with another version:\n${changes}")
endif()
execute_process(COMMAND man --warnings -l ${root}/usr/share/man/man1/jadwal.1.gz
                RESULT_VARIABLE failed OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(failed OR warnings OR NOT page MATCHES "jadwal ${VERSION}")
  message(FATAL_ERROR "man: ${warnings}\n${page}")
endif()

set(entry ${root}/usr/share/applications/jadwal.desktop)
execute_process(COMMAND desktop-file-validate ${entry}
                RESULT_VARIABLE invalid OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(invalid OR log)
  message(FATAL_ERROR "jadwal.desktop is not valid:\n${log}")
endif()

# The software centres' listing: valid by AppStream's strictest rules, alone
# and together with the menu entry it launches and the icons (offline: the
# screenshot's address is not fetched).
set(listing ${root}/usr/share/metainfo/io.github.jadwal.jadwal.metainfo.xml)
foreach(check "validate;${listing}" "validate-tree;${root}")
  execute_process(COMMAND appstreamcli ${check} --strict --no-net --pedantic
                  RESULT_VARIABLE invalid OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(invalid)
    message(FATAL_ERROR "appstreamcli ${check}:\n${log}")
  endif()
endforeach()

# The menu entry must start the installed program and find the installed icon.
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=jadwal" OR NOT icon STREQUAL "Icon=jadwal")
  message(FATAL_ERROR "jadwal.desktop: ${exec}, ${icon}")
endif()
