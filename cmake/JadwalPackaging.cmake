# Packaging: the rules are the backend's (platform/<backend>/packaging.cmake);
# what they share is set here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JADWAL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The release's time, when there is one; the package scripts otherwise take
# SOURCE_DATE_EPOCH from their environment, or the present.
if(JADWAL_SOURCE_DATE_EPOCH)
  set(jadwal_package_time --source-date-epoch ${JADWAL_SOURCE_DATE_EPOCH})
endif()

include(${JADWAL_BACKEND_DIR}/packaging.cmake)
