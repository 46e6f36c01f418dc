# The Qt 6 Widgets backend: a native program of the build machine.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

# jadwal_link_options(target): the toolkit's defaults serve; nothing to add.
function(jadwal_link_options target)
endfunction()
