# Tests of the suite as it is installed and run: TRIAGE's round trips, printing through a real CUPS
# queue, the Debian package, the installation check. Included from tests/CMakeLists.txt.

# Every test has a time limit and labels: what it tests (unit, terminal, installed, fuzz, skipped)
# and `slow` for the few that must wait on a clock or run long, so that `ctest -LE slow` is the quick
# round. A hang fails its test at the limit instead of holding the run.
set(DOSING_TEST_TIMEOUT 120)
set(DOSING_SLOW_TEST_TIMEOUT 900)

# Labels and the time limit of a test: dosing_test_limits(name label [slow]).
function(dosing_test_limits name label)
  if("slow" IN_LIST ARGN)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${DOSING_SLOW_TEST_TIMEOUT} LABELS "${label};slow")
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${DOSING_TEST_TIMEOUT} LABELS ${label})
  endif()
endfunction()

# A test that cannot run here still shows in the summary, as skipped with its reason.
function(dosing_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo 'SKIP: ${reason}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  dosing_test_limits(${name} skipped)
endfunction()

# A test script of tests/ that exits 77, with its reason, when what it needs is missing:
# dosing_script_test(name script label [slow] ARGS arguments...).
function(dosing_script_test name script label)
  cmake_parse_arguments(PARSE_ARGV 3 test "slow" "" "ARGS")
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/${script} ${test_ARGS})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  if(test_slow)
    dosing_test_limits(${name} ${label} slow)
  else()
    dosing_test_limits(${name} ${label})
  endif()
endfunction()

dosing_script_test(triage_round_trips triage_round_trips_test.sh installed ARGS ${DOSING_SUITE_OUTPUT}
                   ${DOSING_GENERATED}/dosing_programs.sh)
dosing_script_test(cups_print cups_print_test.sh installed ARGS ${DOSING_SUITE_OUTPUT}
                   ${DOSING_GENERATED}/dosing_programs.sh)
if(DOSING_SANITIZE)
  dosing_skipped_test(package_install "built with the sanitizers, the programs load their runtimes, which no package of the suite depends on")
else()
  dosing_script_test(package_install package_test.sh installed ARGS ${CMAKE_BINARY_DIR})
endif()
dosing_script_test(qualification qualify_test.sh installed ARGS ${DOSING_PACKAGING_OUTPUT}/dosing-qualify
                   ${DOSING_SUITE_OUTPUT} ${DOSING_QUALIFICATION_OUTPUT})
dosing_script_test(tmux_triage tmux_triage_test.sh terminal ARGS ${CMAKE_BINARY_DIR})
dosing_script_test(window_size window_size_test.sh terminal ARGS ${DOSING_SUITE_OUTPUT})
dosing_script_test(tmux_triage_signals tmux_triage_signals_test.sh terminal ARGS ${DOSING_SUITE_OUTPUT}
                   ${DOSING_GENERATED}/dosing_programs.sh)
dosing_script_test(tmux_utf8_names tmux_utf8_names_test.sh terminal ARGS ${DOSING_SUITE_OUTPUT})
# A program added as one folder and one line, in a copy of the tree.
dosing_script_test(new_program new_program_test.sh installed slow ARGS ${CMAKE_SOURCE_DIR} ${CMAKE_COMMAND})
# The suite cross-built for arm64 and run under qemu-user shows and prints as this build does
# (from an x86-64 build; it builds the suite once more, so it is slow).
if(DOSING_SANITIZE)
  dosing_skipped_test(arm64_cross "the arm64 build is compared with the build as shipped, not with a build with the sanitizers")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND NOT CMAKE_CROSSCOMPILING)
  dosing_script_test(arm64_cross arm64_cross_test.sh installed slow
                     ARGS ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${DOSING_QUALIFICATION_OUTPUT})
endif()
# A store held locked is waited for as the programs wait for it.
if(DOSING_RECORDS)
  dosing_script_test(record_store record_store_test.sh installed slow ARGS ${DOSING_SUITE_OUTPUT}
                     ${DOSING_GENERATED}/dosing_programs.sh)
endif()
dosing_script_test(monographs_tool monographs_tool_test.sh installed ARGS ${DOSING_SUITE_OUTPUT})
# A library's own folder is all it shows of the tree, with the folders of the libraries it stands
# on: core's three, each above the one before, and dosingcore over them all.
set(DOSING_OTHER_HEADERS levels/steady_state.h clinical/body_measures.h tests/support.h renal/catalogue.h
    pdf/pdf_report.h)
function(dosing_include_folders_test name library found hidden)
  string(REPLACE ";" "|" found "${found}")
  string(REPLACE ";" "|" hidden "${hidden}")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER}
            "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>,|>"
            "-DFOUND=${found}" "-DHIDDEN=${hidden}"
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name} -P ${CMAKE_SOURCE_DIR}/tests/include_folders.cmake)
  dosing_test_limits(${name} unit)
endfunction()
dosing_include_folders_test(include_folders dosingcore
  "core/terminal/screen.h;core/terminal/numbers.h;core/printing/printer.h;core/frame/session.h"
  "${DOSING_OTHER_HEADERS}")
dosing_include_folders_test(include_folders_terminal dosingterminal
  "core/terminal/screen.h;core/terminal/console.h"
  "core/printing/settings.h;core/frame/outcome.h;${DOSING_OTHER_HEADERS}")
dosing_include_folders_test(include_folders_printing dosingprinting
  "core/printing/printer.h;core/terminal/console.h"
  "core/frame/outcome.h;${DOSING_OTHER_HEADERS}")
dosing_script_test(suite_script suite_script_test.sh unit ARGS ${CMAKE_SOURCE_DIR})
# No test goes without a time limit and a label.
add_test(NAME every_test_bounded
  COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/tests/every_test_bounded.cmake)
dosing_test_limits(every_test_bounded unit)
# What a start runs lies side by side in each program's file (where lld links the programs).
if(DOSING_LINK_MODE STREQUAL "runtime" AND DOSING_HAS_LLD)
  dosing_script_test(startup_layout startup_layout_test.sh installed ARGS ${DOSING_SUITE_OUTPUT}
                     ${DOSING_GENERATED}/dosing_programs.sh ${CMAKE_SOURCE_DIR}/cmake/startup_order.txt)
else()
  dosing_skipped_test(startup_layout "the programs are not linked by lld with the C++ runtime in, so no start-up layout is asked for")
endif()
