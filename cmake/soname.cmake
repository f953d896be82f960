# dosing_soname(VARIABLE LIBRARY WHAT): the soname of the shared library file LIBRARY (its link
# followed to the file), as the programs load it, into the cache variable VARIABLE. WHAT names the
# library in the message that stops the build when the soname cannot be read.
find_program(DOSING_READELF NAMES ${CMAKE_READELF} readelf REQUIRED)
function(dosing_soname variable library what)
  get_filename_component(real ${library} REALPATH)
  execute_process(COMMAND ${DOSING_READELF} -d ${real} OUTPUT_VARIABLE dynamic RESULT_VARIABLE read)
  if(NOT read EQUAL 0 OR NOT dynamic MATCHES "\\(SONAME\\)[^[]*\\[([^]]+)\\]")
    message(FATAL_ERROR "The soname of ${what} ${real} cannot be read")
  endif()
  set(${variable} ${CMAKE_MATCH_1} CACHE INTERNAL "${what}, as the programs load it")
endfunction()
