# The registry of the suite's programs. Each folder of DOSING_PROGRAMS (CMakeLists.txt) holds a
# program.cmake that says what the suite needs of the program; dosing_register_program() reads and
# checks it, and dosing_write_program_registry() writes what everything else reads:
#   generated/dosing_suite_programs.h   names, TRIAGE titles and menu rows, a consultation's keys
#                                       (TRIAGE, and through dosing_programs.h the tests and benches)
#   generated/dosing_programs.h         the same with each program's flow, for in-process runs
#   generated/dosing_programs.sh        the same for bash (bench/run and the shell tests)
#   qualification/                      every program's reference consultations and TRIAGE's own
#   fuzz-seeds/<program>_key_fuzzer/    each program's key-stream seeds
#
# program.cmake sets, all of them required:
#   PROGRAM_TITLE         its TRIAGE entry, in capitals (at most 44 characters)
#   PROGRAM_MAN_PURPOSE   the manual page's "what for", after "NAME \-" and "for"
#   PROGRAM_MAN_LEAVES    the manual page's sentence on how the program is left
#   PROGRAM_MAN_REPRINT   the question that offers a reprint, as the screen asks it
#   PROGRAM_CONSULTATION  the keys of one whole consultation, from the main menu to the end of its
#                         printed report (the reprint declined)
#   PROGRAM_AGAIN         the keys from there back to the main menu (empty if it goes back itself)
#   PROGRAM_LEAVE         the main-menu keys that leave the program
#   PROGRAM_CASES         its reference consultations (files NAME.case of the folder, see
#                         dosing-qualify(1)); each one's keys seed the key-stream fuzzer too
# and may set PROGRAM_FUZZ_SEEDS: more key-stream seeds, files of the folder taken as they are;
# and PROGRAM_MAN_SCREENS: a file of the folder, manual-page text of the program's own screens,
# put into its page before SETTINGS.
# Keys are written as printf %b reads them: printable characters, \n for Enter. They may be given
# in pieces, which are joined (so a ; would part them); none holds a quote, a backslash but that of
# \n, [ or ].
# The soak, the benchmarks, the real-terminal test, the printing test and the fuzz seeds all run
# the consultation followed by PROGRAM_AGAIN and PROGRAM_LEAVE.

set(DOSING_PROGRAM_FIELDS TITLE MAN_PURPOSE MAN_LEAVES MAN_REPRINT CONSULTATION AGAIN LEAVE CASES)
set(DOSING_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(DOSING_QUALIFICATION_OUTPUT ${CMAKE_BINARY_DIR}/qualification)
set(DOSING_FUZZ_SEEDS_OUTPUT ${CMAKE_BINARY_DIR}/fuzz-seeds)
# TRIAGE's screen: the answer row, and the rows its entries may take, under the title and clear of
# the answer.
set(DOSING_MENU_ANSWER_ROW 20)
set(DOSING_MENU_FIRST_ROW 3)
set(DOSING_MENU_LAST_ROW 18)
set(DOSING_MENU_TITLE_MAX 44)

# The rows of a TRIAGE menu of COUNT entries (the programs' and EXIT last), as a list, or nothing
# when the screen cannot hold them. They stand two rows apart from row 8, as the menu always stood; a
# longer list starts higher, and one longer still is set one row apart.
function(dosing_menu_rows count out)
  set(${out} "" PARENT_SCOPE)
  foreach(step 2 1)
    math(EXPR first "${DOSING_MENU_LAST_ROW} - ${step} * (${count} - 1)")
    if(first GREATER 8)
      set(first 8)
    endif()
    if(NOT first LESS DOSING_MENU_FIRST_ROW)
      set(rows "")
      foreach(i RANGE 1 ${count})
        math(EXPR row "${first} + ${step} * (${i} - 1)")
        list(APPEND rows ${row})
      endforeach()
      set(${out} ${rows} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Stops the build when a key text cannot be carried, unchanged, into C++, bash and the seed files.
function(dosing_check_keys where text)
  string(REPLACE "\\n" "" plain "${text}")
  if(plain MATCHES "[^ -~]" OR plain MATCHES "[][\"'\\\\;]")
    message(FATAL_ERROR "${where}: keys are printable characters and \\n for Enter, with no quote, "
                        "backslash, [, ] or ;")
  endif()
endfunction()

# The keys of a case, joined from its keys lines.
function(dosing_case_keys file out)
  file(READ ${file} text)
  string(REGEX MATCHALL "\nkeys [^\n]*" lines "\n${text}")
  set(keys "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\nkeys " "" line "${line}")
    string(APPEND keys "${line}")
  endforeach()
  string(REGEX MATCH "\nprogram [^\n]*" program "\n${text}")
  string(REGEX REPLACE "^\nprogram " "" program "${program}")
  set(${out} "${keys}" PARENT_SCOPE)
  set(${out}_PROGRAM "${program}" PARENT_SCOPE)
endfunction()

# A key text as a C++ string literal, a bash word (for printf %b) and the bytes themselves.
function(dosing_keys_forms text out)
  set(${out}_C "\"${text}\"" PARENT_SCOPE)
  set(${out}_SH "'${text}'" PARENT_SCOPE)
  string(REPLACE "\\n" "\n" bytes "${text}")
  set(${out}_BYTES "${bytes}" PARENT_SCOPE)
endfunction()

# Reads NAME's folder's program.cmake, checks every field, and adds the program to the registry.
function(dosing_register_program name folder)
  set(where ${folder}/program.cmake)
  set(file ${CMAKE_SOURCE_DIR}/${where})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${folder}/ has no program.cmake: it says what the suite needs of ${name} "
                        "(see cmake/programs.cmake)")
  endif()
  foreach(field IN LISTS DOSING_PROGRAM_FIELDS ITEMS FUZZ_SEEDS MAN_SCREENS)
    unset(PROGRAM_${field})
  endforeach()
  include(${file})
  foreach(field IN LISTS DOSING_PROGRAM_FIELDS)
    if(NOT DEFINED PROGRAM_${field})
      message(FATAL_ERROR "${where} does not set PROGRAM_${field}")
    endif()
    if(NOT field STREQUAL "AGAIN" AND "${PROGRAM_${field}}" STREQUAL "")
      message(FATAL_ERROR "${where}: PROGRAM_${field} is empty")
    endif()
  endforeach()
  string(LENGTH "${PROGRAM_TITLE}" length)
  if(NOT PROGRAM_TITLE MATCHES "^[A-Z0-9][-A-Z0-9 ,./()&+]*$" OR length GREATER DOSING_MENU_TITLE_MAX)
    message(FATAL_ERROR "${where}: PROGRAM_TITLE is capitals, digits, blanks and , . / ( ) & + -, "
                        "at most ${DOSING_MENU_TITLE_MAX} characters, so its TRIAGE entry fits the row")
  endif()
  foreach(field MAN_PURPOSE MAN_LEAVES MAN_REPRINT)
    if("${PROGRAM_${field}}" MATCHES "[@\n]|^[.']")
      message(FATAL_ERROR "${where}: PROGRAM_${field} is one line of plain text")
    endif()
  endforeach()
  foreach(field CONSULTATION AGAIN LEAVE)
    list(JOIN PROGRAM_${field} "" ${field})
    dosing_check_keys("${where}: PROGRAM_${field}" "${${field}}")
    dosing_keys_forms("${${field}}" ${field})
  endforeach()

  # The fuzz seeds: the consultation to its way out, each case's keys, and the folder's own.
  set(seeds ${DOSING_FUZZ_SEEDS_OUTPUT}/${name}_key_fuzzer)
  file(REMOVE_RECURSE ${seeds})
  file(WRITE ${seeds}/consultation "${CONSULTATION_BYTES}${AGAIN_BYTES}${LEAVE_BYTES}")
  foreach(case IN LISTS PROGRAM_CASES)
    set(path ${CMAKE_SOURCE_DIR}/${folder}/${case})
    get_filename_component(case_name ${case} NAME)
    if(NOT EXISTS ${path} OR IS_ABSOLUTE ${case} OR case MATCHES "(^|/)\\.\\.(/|$)"
       OR NOT case_name MATCHES "^${name}-.*\\.case$")
      message(FATAL_ERROR "${where}: the case ${case} is not a file ${name}-NAME.case of ${folder}/")
    endif()
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    dosing_case_keys(${path} keys)
    if(NOT keys_PROGRAM STREQUAL name)
      message(FATAL_ERROR "${folder}/${case} runs '${keys_PROGRAM}', not ${name}")
    endif()
    dosing_check_keys("${folder}/${case}" "${keys}")
    dosing_keys_forms("${keys}" keys)
    string(REGEX REPLACE "^${name}-(.*)\\.case$" "\\1" seed ${case_name})
    file(WRITE ${seeds}/${seed} "${keys_BYTES}")
    configure_file(${path} ${DOSING_QUALIFICATION_OUTPUT}/${case_name} COPYONLY)
  endforeach()
  foreach(seed IN LISTS PROGRAM_FUZZ_SEEDS)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/${seed})
      message(FATAL_ERROR "${where}: the seed ${seed} is not a file of ${folder}/")
    endif()
    get_filename_component(seed_name ${seed} NAME)
    configure_file(${CMAKE_SOURCE_DIR}/${folder}/${seed} ${seeds}/${seed_name} COPYONLY)
  endforeach()

  set(screens "")
  if(DEFINED PROGRAM_MAN_SCREENS)
    set(path ${CMAKE_SOURCE_DIR}/${folder}/${PROGRAM_MAN_SCREENS})
    if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
      message(FATAL_ERROR "${where}: PROGRAM_MAN_SCREENS ${PROGRAM_MAN_SCREENS} is not a file of ${folder}/")
    endif()
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} screens)
  endif()

  # What the generated files say of it (the rows are added once the list is whole).
  set(DOSING_PROGRAM_TITLES ${DOSING_PROGRAM_TITLES} "${PROGRAM_TITLE}" PARENT_SCOPE)
  set(DOSING_MAN_PURPOSE_${name} "${PROGRAM_MAN_PURPOSE}" PARENT_SCOPE)
  set(DOSING_MAN_LEAVES_${name} "${PROGRAM_MAN_LEAVES}" PARENT_SCOPE)
  set(DOSING_MAN_REPRINT_${name} "${PROGRAM_MAN_REPRINT}" PARENT_SCOPE)
  set(DOSING_MAN_SCREENS_${name} "${screens}" PARENT_SCOPE)
  set(DOSING_KEYS_C_${name} "${CONSULTATION_C}, ${AGAIN_C}, ${LEAVE_C}" PARENT_SCOPE)
  string(APPEND DOSING_PROGRAMS_SH_KEYS
    "dosing_consultation[${name}]=${CONSULTATION_SH}\n"
    "dosing_again[${name}]=${AGAIN_SH}\n"
    "dosing_leave[${name}]=${LEAVE_SH}\n")
  set(DOSING_PROGRAMS_SH_KEYS "${DOSING_PROGRAMS_SH_KEYS}" PARENT_SCOPE)
endfunction()

# Writes the generated files once every program of the list is registered: the headers, the bash
# file and TRIAGE's reference consultation.
function(dosing_write_program_registry)
  # TRIAGE's rows for every length of menu its screen holds, so its layout is the same rule
  # whatever the list, and the tests can lay out menus longer than the suite's.
  math(EXPR DOSING_MENU_MAX_ENTRIES "${DOSING_MENU_LAST_ROW} - ${DOSING_MENU_FIRST_ROW} + 1")
  set(DOSING_MENU_ROWS "")
  foreach(n RANGE 1 ${DOSING_MENU_MAX_ENTRIES})
    dosing_menu_rows(${n} rows)
    list(JOIN rows ", " rows)
    string(APPEND DOSING_MENU_ROWS "    {${rows}},\n")
  endforeach()

  list(LENGTH DOSING_PROGRAM_NAMES count)
  math(EXPR entries "${count} + 1")
  dosing_menu_rows(${entries} rows)
  if(NOT rows)
    math(EXPR most "${DOSING_MENU_MAX_ENTRIES} - 1")
    message(FATAL_ERROR "TRIAGE's screen holds ${most} programs and its exit, not ${count} programs")
  endif()

  set(DOSING_SUITE_PROGRAM_ENTRIES "")
  set(DOSING_PROGRAM_INCLUDES "")
  set(DOSING_PROGRAM_ENTRIES "")
  set(DOSING_PROGRAMS_SH_TITLES "")
  set(DOSING_TRIAGE_CASE_ROWS "")
  # Entries start at column 14, one blank before the number.
  string(REPEAT " " 13 indent)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET DOSING_PROGRAM_NAMES ${i} name)
    list(GET DOSING_PROGRAM_FOLDERS ${i} folder)
    list(GET DOSING_PROGRAM_TITLES ${i} title)
    list(GET rows ${i} row)
    math(EXPR choice "${i} + 1")
    string(APPEND DOSING_SUITE_PROGRAM_ENTRIES "    {\"${name}\", \"${title}\", ${DOSING_KEYS_C_${name}}},\n")
    string(APPEND DOSING_PROGRAM_INCLUDES "#include \"${folder}/flow.h\"\n")
    string(APPEND DOSING_PROGRAM_ENTRIES "    {\"${name}\", ${folder}::Run, ${DOSING_KEYS_C_${name}}},\n")
    string(APPEND DOSING_PROGRAMS_SH_TITLES "dosing_title[${name}]='${title}'\n")
    string(APPEND DOSING_TRIAGE_CASE_ROWS "screen ${row} |${indent} ${choice}.  ${title}\n")
  endforeach()
  list(GET rows -1 row)
  set(DOSING_TRIAGE_EXIT ${entries})
  string(APPEND DOSING_TRIAGE_CASE_ROWS "screen ${row} |${indent} ${entries}.  EXIT")
  list(JOIN DOSING_PROGRAM_NAMES " " DOSING_PROGRAMS_SH_NAMES)

  configure_file(${CMAKE_SOURCE_DIR}/cmake/dosing_suite_programs.h.in
                 ${DOSING_GENERATED}/dosing_suite_programs.h @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/dosing_programs.h.in ${DOSING_GENERATED}/dosing_programs.h @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/dosing_programs.sh.in ${DOSING_GENERATED}/dosing_programs.sh @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/suite/qualification/triage-menu.case.in
                 ${DOSING_QUALIFICATION_OUTPUT}/triage-menu.case @ONLY)
endfunction()
