# jadwal_add_resources(target): the picture and the icons as Qt resources.

# The icon as the caption bar shows it, 16 x 16, as ":/jadwal-16.png", and
# 64 x 64 for task bars and window switchers, as ":/jadwal.png". Not the
# Windows icon file: Qt decodes every image in it, its 256 x 256 one too,
# for the window it is given to.
set(JADWAL_SMALL_ICON ${JADWAL_RESOURCE_DIR}/hicolor/16x16/apps/jadwal.png
    CACHE INTERNAL "")
set(JADWAL_LARGE_ICON ${JADWAL_RESOURCE_DIR}/hicolor/64x64/apps/jadwal.png
    CACHE INTERNAL "")
function(jadwal_add_resources target)
  # Source file properties belong to the folder that adds the target.
  set_source_files_properties(${JADWAL_SMALL_ICON} PROPERTIES
                              QT_RESOURCE_ALIAS jadwal-16.png)
  set_source_files_properties(${JADWAL_LARGE_ICON} PROPERTIES
                              QT_RESOURCE_ALIAS jadwal.png)
  qt_add_resources(${target} jadwal_images PREFIX "/" BASE ${JADWAL_RESOURCE_DIR}
                   FILES ${JADWAL_RESOURCE_DIR}/background.jpg
                         ${JADWAL_SMALL_ICON} ${JADWAL_LARGE_ICON})
endfunction()
