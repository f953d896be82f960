# What an install lays out under the prefix, and the Debian package made from it:
#   lib/dosing-suite/          the suite folder: the programs, TRIAGE, the command files, monographs/
#   bin/dosing-suite           the launcher: starts TRIAGE
#   bin/dosing-qualify         the installation check: replays the reference consultations
#   share/dosing-suite/qualification/   one file a reference consultation
#   share/man/man1/            a page for the suite, the check and each program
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
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/suite/monographs)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/suite/monographs DESTINATION ${DOSING_SUITE_INSTALL_DIR})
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
install(FILES ${DOSING_PACKAGING_OUTPUT}/dosing-suite.1 ${CMAKE_SOURCE_DIR}/suite/man/dosing-qualify.1
        DESTINATION share/man/man1)
foreach(program IN LISTS DOSING_PROGRAM_NAMES)
  set(PROGRAM ${program})
  set(PROGRAM_PURPOSE "${DOSING_MAN_PURPOSE_${program}}")
  set(PROGRAM_LEAVES "${DOSING_MAN_LEAVES_${program}}")
  set(PROGRAM_REPRINT "${DOSING_MAN_REPRINT_${program}}")
  configure_file(${CMAKE_SOURCE_DIR}/suite/man/program.1.in ${DOSING_PACKAGING_OUTPUT}/${program}.1 @ONLY)
  install(FILES ${DOSING_PACKAGING_OUTPUT}/${program}.1 DESTINATION share/man/man1)
endforeach()

# cpack -G DEB
set(CPACK_PACKAGE_NAME dosing-suite)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clinical pharmacokinetic dosing programs for the hospital pharmacy")
set(CPACK_PACKAGE_CONTACT "KVR Hospital Pharmacy <pharmacy@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dosing-qualify is a bash script that uses awk; the programs read the terminal's terminfo entry
# (ncurses-base) and load the C library and terminfo's libtinfo; built with DOSING_LINK_MODE shared
# they load the C++ runtime too. The helper dosing-pdf, which writes the reports' PDF copies, loads
# libc, the C++ runtime and libharu (a shared library only) with the libraries libharu loads, in
# every mode.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libtinfo6, libstdc++6, libgcc-s1, libhpdf-2.3.0, libpng16-16, zlib1g, ncurses-base, mawk | awk")
# Printing to a print queue (DOSING_PRINTER=lp:NAME) runs lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
