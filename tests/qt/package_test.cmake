# Makes the Debian package into WORK and checks what it installs and what it
# asks for. Run as:
#   cmake -DCPACK=... -DCPACK_CONFIG=.../CPackConfig.cmake -DWORK=... -P this
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CPACK} --config ${CPACK_CONFIG} -B ${WORK}
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${log}")
endif()
file(GLOB package ${WORK}/jadwal_*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one jadwal_*.deb in ${WORK}, found ${count}")
endif()

# The Qt 6 runtime comes from dpkg-shlibdeps, the fallback face from us.
execute_process(COMMAND dpkg-deb --field ${package} Depends
                OUTPUT_VARIABLE depends COMMAND_ERROR_IS_FATAL ANY)
foreach(needed libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation)
  if(NOT depends MATCHES "(^|[ ,|])${needed}([ ,(]|$)")
    message(FATAL_ERROR "Depends lacks ${needed}: ${depends}")
  endif()
endforeach()

set(root ${WORK}/root)
execute_process(COMMAND dpkg-deb --extract ${package} ${root}
                COMMAND_ERROR_IS_FATAL ANY)
set(entry ${root}/usr/share/applications/jadwal.desktop)
foreach(path usr/bin/jadwal usr/share/applications/jadwal.desktop
             usr/share/icons/hicolor/64x64/apps/jadwal.png)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "the package does not install /${path}")
  endif()
endforeach()
execute_process(COMMAND test -x ${root}/usr/bin/jadwal
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND desktop-file-validate ${entry}
                RESULT_VARIABLE invalid OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(invalid OR log)
  message(FATAL_ERROR "jadwal.desktop is not valid:\n${log}")
endif()

# The menu entry must start the installed program and find the installed icon.
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=jadwal" OR NOT icon STREQUAL "Icon=jadwal")
  message(FATAL_ERROR "jadwal.desktop: ${exec}, ${icon}")
endif()
