# The package's changelog, gzipped: its version and maintainer as the package has them, dated from
# SOURCE_DATE_EPOCH when it is set (string(TIMESTAMP) follows it), so that the same sources make
# the same package. Included at configure time and again by cpack, with CPACK_* as cpack was told.
set(DOSING_PACKAGE_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
string(TIMESTAMP DOSING_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
get_filename_component(folder "${DOSING_CHANGELOG}" DIRECTORY)
configure_file("${DOSING_CHANGELOG_TEMPLATE}" "${folder}/changelog" @ONLY)
execute_process(COMMAND gzip -9n -f "${folder}/changelog" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${folder}/changelog")
endif()
