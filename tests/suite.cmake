# Tests of the suite as it is installed and run: TRIAGE's round trips, printing through a real CUPS
# queue, the Debian package, the installation check. Included from tests/CMakeLists.txt.

# A test that cannot run here still shows in the summary, as skipped with its reason.
function(dosing_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo 'SKIP: ${reason}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# A test script of tests/ that exits 77, with its reason, when what it needs is missing.
function(dosing_script_test name script)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

dosing_script_test(triage_round_trips triage_round_trips_test.sh ${DOSING_SUITE_OUTPUT})
dosing_script_test(cups_print cups_print_test.sh ${DOSING_SUITE_OUTPUT})
dosing_script_test(package_install package_test.sh ${CMAKE_BINARY_DIR})
dosing_script_test(qualification qualify_test.sh ${DOSING_PACKAGING_OUTPUT}/dosing-qualify
                   ${DOSING_SUITE_OUTPUT} ${CMAKE_SOURCE_DIR}/suite/qualification)
dosing_script_test(tmux_triage tmux_triage_test.sh ${CMAKE_BINARY_DIR})
dosing_script_test(window_size window_size_test.sh ${DOSING_SUITE_OUTPUT})
