# The site as one archive, jadwal-web-<version>.tar.gz (packaging/
# make_site_tar.py): what a web server serves, for the release. Made on
# request only (`all` leaves it out).
set(tarball ${PROJECT_BINARY_DIR}/jadwal-web-${PROJECT_VERSION}.tar.gz)
get_target_property(site jadwal JADWAL_SITE)
add_custom_target(
  jadwal_web_tar
  COMMAND ${Python3_EXECUTABLE} ${JADWAL_PACKAGING_DIR}/make_site_tar.py
          --site ${site} --top jadwal-web-${PROJECT_VERSION}
          ${jadwal_package_time} --output ${tarball}
  DEPENDS jadwal_site ${JADWAL_PACKAGING_DIR}/make_site_tar.py
  COMMENT "Making jadwal-web-${PROJECT_VERSION}.tar.gz" VERBATIM)
