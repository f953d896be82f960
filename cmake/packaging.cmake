# What an install lays out under the prefix, and the Debian package made from it:
#   lib/dosing-suite/          the suite folder: the programs, TRIAGE, the command files, site.conf
#   bin/dosing-suite           the launcher: starts TRIAGE
#   bin/dosing-qualify         the installation check: replays the reference consultations
#   share/dosing-suite/qualification/   one file a reference consultation
#   bin/dosing-monographs      the monographs' tool, a link into the suite folder
#   share/man/man1/, man5/     a page for the suite, the check, the tool, each program; site.conf's
#   /etc/dosing-suite/         site.conf and monographs/, the pharmacy's
set(DOSING_QUALIFICATION_INSTALL_DIR share/dosing-suite/qualification)
set(DOSING_PACKAGING_OUTPUT ${CMAKE_BINARY_DIR}/packaging)

# The launcher and the check find the suite folder and the cases from where they are installed.
foreach(script dosing-suite dosing-qualify)
  configure_file(${CMAKE_SOURCE_DIR}/suite/${script}.in ${DOSING_PACKAGING_OUTPUT}/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  install(PROGRAMS ${DOSING_PACKAGING_OUTPUT}/${script} DESTINATION bin)
endforeach()
# Every program's cases and TRIAGE's, gathered by cmake/programs.cmake.
install(DIRECTORY ${DOSING_QUALIFICATION_OUTPUT}/ DESTINATION ${DOSING_QUALIFICATION_INSTALL_DIR}
        FILES_MATCHING PATTERN "*.case")

# The command files and monographs of renaldose, once they are part of the suite.
foreach(command MONOVIEW.BAT MONOLIST.BAT)
  if(EXISTS ${CMAKE_SOURCE_DIR}/suite/${command})
    install(PROGRAMS ${CMAKE_SOURCE_DIR}/suite/${command} DESTINATION ${DOSING_SUITE_INSTALL_DIR})
  endif()
endforeach()
# The site's settings and monographs are the pharmacy's and stand in /etc/dosing-suite (under the
# prefix for any prefix but /usr): site.conf, a conffile, which upgrades keep as the pharmacy edited
# it, and the monograph folder, which upgrades and removing the package leave as it is. The suite
# folder's site.conf is a link to it, since a program reads the site file of its suite folder.
set(DOSING_SITE_TEMPLATE ${CMAKE_SOURCE_DIR}/suite/packaging/site.conf.in)
install(CODE "set(DOSING_SITE_TEMPLATE \"${DOSING_SITE_TEMPLATE}\")
  set(DOSING_SUITE_INSTALL_DIR \"${DOSING_SUITE_INSTALL_DIR}\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(DOSING_SITE_DIR /etc/dosing-suite)
  else()
    set(DOSING_SITE_DIR "${CMAKE_INSTALL_PREFIX}/etc/dosing-suite")
  endif()
  set(staged "$ENV{DESTDIR}${DOSING_SITE_DIR}")
  file(MAKE_DIRECTORY "${staged}/monographs")
  configure_file("${DOSING_SITE_TEMPLATE}" "${staged}/site.conf" @ONLY)
  file(CHMOD "${staged}/site.conf" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS "Installing: ${staged}/site.conf")
  file(CREATE_LINK "${DOSING_SITE_DIR}/site.conf"
       "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DOSING_SUITE_INSTALL_DIR}/site.conf" SYMBOLIC)
]])
# dosing-monographs is a command of the pharmacy's IT staff; it finds its suite folder through the
# link, as the programs do.
install(CODE [[
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(CREATE_LINK "../lib/dosing-suite/dosing-monographs"
       "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/dosing-monographs" SYMBOLIC)
]])
# dosing-records, the pharmacists' command for the record store, on the PATH the same way.
if(DOSING_RECORDS)
  install(CODE [[
    file(CREATE_LINK "../lib/dosing-suite/dosing-records"
         "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/dosing-records" SYMBOLIC)
  ]])
endif()

# Manual pages: the suite's, which lists the programs, the check's, and one for each program from
# one template and what its program.cmake says of it.
set(DOSING_MAN_PROGRAM_LIST "")
set(DOSING_MAN_SEE_ALSO "")
foreach(program IN LISTS DOSING_PROGRAM_NAMES)
  string(APPEND DOSING_MAN_PROGRAM_LIST ".TP\n.BR ${program} (1)\n${DOSING_MAN_PURPOSE_${program}};\n")
  string(APPEND DOSING_MAN_SEE_ALSO ".BR ${program} (1),\n")
endforeach()
# The last program's line ends the sentence.
string(REGEX REPLACE ";\n$" ".\n" DOSING_MAN_PROGRAM_LIST "${DOSING_MAN_PROGRAM_LIST}")
configure_file(${CMAKE_SOURCE_DIR}/suite/man/dosing-suite.1.in ${DOSING_PACKAGING_OUTPUT}/dosing-suite.1 @ONLY)
set(DOSING_MAN_PAGES ${DOSING_PACKAGING_OUTPUT}/dosing-suite.1 ${CMAKE_SOURCE_DIR}/suite/man/dosing-qualify.1
    ${CMAKE_SOURCE_DIR}/suite/man/dosing-monographs.1 ${CMAKE_SOURCE_DIR}/suite/man/dosing-suite.conf.5)
if(DOSING_RECORDS)
  list(APPEND DOSING_MAN_PAGES ${CMAKE_SOURCE_DIR}/suite/man/dosing-records.1)
endif()
foreach(program IN LISTS DOSING_PROGRAM_NAMES)
  set(PROGRAM ${program})
  set(PROGRAM_PURPOSE "${DOSING_MAN_PURPOSE_${program}}")
  set(PROGRAM_LEAVES "${DOSING_MAN_LEAVES_${program}}")
  set(PROGRAM_REPRINT "${DOSING_MAN_REPRINT_${program}}")
  set(PROGRAM_SCREENS "${DOSING_MAN_SCREENS_${program}}")
  configure_file(${CMAKE_SOURCE_DIR}/suite/man/program.1.in ${DOSING_PACKAGING_OUTPUT}/${program}.1 @ONLY)
  list(APPEND DOSING_MAN_PAGES ${DOSING_PACKAGING_OUTPUT}/${program}.1)
endforeach()
# Installed compressed, each into the section its name ends with.
foreach(page IN LISTS DOSING_MAN_PAGES)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[0-9]$" section ${name})
  set(compressed ${DOSING_PACKAGING_OUTPUT}/man/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOSING_PACKAGING_OUTPUT}/man
    COMMAND gzip -9n -c ${page} > ${compressed}
    DEPENDS ${page} VERBATIM)
  list(APPEND DOSING_COMPRESSED_PAGES ${compressed})
  install(FILES ${compressed} DESTINATION share/man/man${section})
endforeach()
add_custom_target(dosing_man_pages ALL DEPENDS ${DOSING_COMPRESSED_PAGES})

# cpack -G DEB
set(CPACK_PACKAGE_NAME dosing-suite)
# The package's version: DOSING_PACKAGE_VERSION when the build is configured, or in the environment
# of cpack (a newer package for an upgrade, without configuring again).
set(DOSING_PACKAGE_VERSION 1.0.0 CACHE STRING "The Debian package's version")
set(CPACK_PACKAGE_VERSION "${DOSING_PACKAGE_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clinical pharmacokinetic dosing programs for the hospital pharmacy")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "renaldose (dose adjustment in renal failure), theodose
(aminophylline and Theo-Dur), aminodose (gentamicin, tobramycin, amikacin),
vancodose (vancomycin) and aucdose, run from the menu dosing-suite at a text
terminal of 80 columns and 25 rows, each printing a signed consultation report.
Site settings: /etc/dosing-suite/site.conf; the pharmacy's monographs:
/etc/dosing-suite/monographs, kept with dosing-monographs. Run dosing-qualify
after every install or upgrade.")
# The maintainer is whoever builds the package for the hospital: DOSING_PACKAGE_MAINTAINER, by
# default from DEBFULLNAME and DEBEMAIL; cpack -D CPACK_DEBIAN_PACKAGE_MAINTAINER=... also works.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(DOSING_DEFAULT_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(DOSING_DEFAULT_MAINTAINER "KVR Hospital Pharmacy <pharmacy@localhost>")
endif()
set(DOSING_PACKAGE_MAINTAINER "${DOSING_DEFAULT_MAINTAINER}" CACHE STRING "The Debian package's maintainer")
if(DOSING_PACKAGE_MAINTAINER MATCHES "@localhost>$")
  message(STATUS "The package's maintainer is a placeholder: set DOSING_PACKAGE_MAINTAINER to a real one")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOSING_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# The dependencies, with their versions, come from what the programs and dosing-pdf load
# (dpkg-shlibdeps). dosing-qualify is a bash script that uses awk (essential, as bash is); the
# terminal descriptions of ncurses-base (essential) cover the usual terminals, ncurses-term the
# rest, such as putty-256color.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The postinst adds the group dosing for the record store it makes (adduser). NLopt's library, which
# aucdose loads when it first makes an estimate, and PostgreSQL's client library, which
# dosing-records loads for a postgresql: store only, are not loaded at the start, so
# dpkg-shlibdeps does not see them: their dependencies are the ones their packages' shlibs files
# give for their sonames.
set(DOSING_LOADED_DEPENDS "")
foreach(soname ${DOSING_NLOPT_SONAME} ${DOSING_LIBPQ_SONAME})
  string(REGEX MATCH "^(.+)\\.so\\.([0-9]+)$" DOSING_SONAME_SPLIT "${soname}")
  set(DOSING_SHLIBS_KEY "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ")
  set(DOSING_SONAME_DEPENDS "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  file(GLOB DOSING_SHLIBS_FILES /var/lib/dpkg/info/*.shlibs)
  foreach(shlibs ${DOSING_SHLIBS_FILES})
    file(STRINGS ${shlibs} DOSING_SHLIBS_LINE REGEX "^${DOSING_SHLIBS_KEY}")
    if(DOSING_SHLIBS_LINE)
      list(GET DOSING_SHLIBS_LINE 0 DOSING_SHLIBS_LINE)
      string(LENGTH "${DOSING_SHLIBS_KEY}" DOSING_SHLIBS_KEY_LENGTH)
      string(SUBSTRING "${DOSING_SHLIBS_LINE}" ${DOSING_SHLIBS_KEY_LENGTH} -1 DOSING_SONAME_DEPENDS)
      break()
    endif()
  endforeach()
  string(APPEND DOSING_LOADED_DEPENDS ", ${DOSING_SONAME_DEPENDS}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser (>= 3.11)${DOSING_LOADED_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, ncurses-term")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/suite/packaging/conffiles
                                       ${CMAKE_SOURCE_DIR}/suite/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The copyright and the changelog, made when the package is made, with its version, maintainer and
# date. lintian finds nothing to override; an override, should one be needed, goes with its reason
# on the line above it into share/lintian/overrides/dosing-suite.
install(FILES ${CMAKE_SOURCE_DIR}/suite/packaging/copyright DESTINATION share/doc/dosing-suite)
set(DOSING_CHANGELOG ${DOSING_PACKAGING_OUTPUT}/changelog.gz)
install(FILES ${DOSING_CHANGELOG} DESTINATION share/doc/dosing-suite)
set(CPACK_PROJECT_CONFIG_FILE ${DOSING_PACKAGING_OUTPUT}/cpack_project.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
if(DEFINED ENV{DOSING_PACKAGE_VERSION})
  set(CPACK_PACKAGE_VERSION \"\$ENV{DOSING_PACKAGE_VERSION}\")
endif()
# A Debian version begins with a digit; an epoch or a revision is the distribution's, not ours.
if(NOT CPACK_PACKAGE_VERSION MATCHES \"^[0-9][A-Za-z0-9.+~]*$\")
  message(FATAL_ERROR \"DOSING_PACKAGE_VERSION '\${CPACK_PACKAGE_VERSION}' is no package version: digits and dots, such as 1.0.1\")
endif()
set(DOSING_CHANGELOG_TEMPLATE \"${CMAKE_SOURCE_DIR}/suite/packaging/changelog.in\")
set(DOSING_CHANGELOG \"${DOSING_CHANGELOG}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/changelog.cmake\")
")
# Made now for an install without cpack; cpack makes it again with what it was told.
set(DOSING_CHANGELOG_TEMPLATE ${CMAKE_SOURCE_DIR}/suite/packaging/changelog.in)
include(${CMAKE_SOURCE_DIR}/cmake/changelog.cmake)
include(CPack)
