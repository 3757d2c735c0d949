# Runs one replay script twice in a fresh copy of the data files and checks
# that both runs print exactly the expected output and write the golden
# screenshots; then once more with the headless host kept from resting
# (--no-rest), which must print, report, exit and draw exactly the same.
# With the environment variable KWAD_UPDATE_GOLDENS=1 the expected output
# and the screenshots are written anew instead.
#
# -D TOOL, PNG_EQUAL: the two programs; SCRIPT: the script; EXPECTED: its
# .out file; GOLDEN_DIR: where screenshots are kept; DATA_DIR; WORK_DIR.
#
# Lines "# test: ..." in a script set up the run:
#   # test: delete FILE     remove FILE from the copy of the data first
#   # test: exit N          the exit status expected (0 unless said)
#   # test: stderr TEXT     TEXT must appear in what the tool writes to stderr

get_filename_component(script_name ${SCRIPT} NAME)
set(update "$ENV{KWAD_UPDATE_GOLDENS}")

set(expected_exit 0)
set(deletes "")
set(stderr_texts "")
file(STRINGS ${SCRIPT} directives REGEX "^# test: ")
foreach(line IN LISTS directives)
  if(line MATCHES "^# test: delete (.+)$")
    list(APPEND deletes "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# test: exit ([0-9]+)$")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# test: stderr (.+)$")
    list(APPEND stderr_texts "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${script_name}: cannot read the directive '${line}'")
  endif()
endforeach()

file(STRINGS ${SCRIPT} shot_lines REGEX "^[ \t]*shot[ \t]+")
set(shots "")
foreach(line IN LISTS shot_lines)
  string(REGEX REPLACE "^[ \t]*shot[ \t]+([^ \t]+).*$" "\\1" shot "${line}")
  list(APPEND shots ${shot})
endforeach()

foreach(pass 1 2 3)
  set(options "")
  if(pass EQUAL 3)
    set(options --no-rest)
  endif()
  set(work ${WORK_DIR}/run${pass})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(GLOB data_files LIST_DIRECTORIES false ${DATA_DIR}/*)
  file(COPY ${data_files} ${SCRIPT} DESTINATION ${work})
  foreach(name IN LISTS deletes)
    file(REMOVE ${work}/${name})
  endforeach()

  execute_process(COMMAND ${TOOL} ${options} ${script_name}
                  WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE out_${pass}
                  ERROR_VARIABLE err_${pass}
                  RESULT_VARIABLE status
                  TIMEOUT 300)
  set(err "${err_${pass}}")
  if(NOT status STREQUAL "${expected_exit}")
    message(FATAL_ERROR "${script_name}: exit status ${status}, expected ${expected_exit}\n${err}")
  endif()
  foreach(text IN LISTS stderr_texts)
    string(FIND "${err}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${script_name}: stderr lacks '${text}':\n${err}")
    endif()
  endforeach()
endforeach()

if(NOT out_1 STREQUAL out_2)
  message(FATAL_ERROR "${script_name}: two runs printed different output")
endif()
if(NOT out_1 STREQUAL out_3 OR NOT err_1 STREQUAL err_3)
  message(FATAL_ERROR "${script_name}: the run without rest printed differently:\n"
                      "${out_3}${err_3}\nwith rest:\n${out_1}${err_1}")
endif()
foreach(shot IN LISTS shots)
  foreach(other 2 3)
    execute_process(COMMAND ${PNG_EQUAL} ${WORK_DIR}/run1/${shot} ${WORK_DIR}/run${other}/${shot}
                    RESULT_VARIABLE same ERROR_VARIABLE why)
    if(NOT same EQUAL 0)
      set(run "the second run")
      if(other EQUAL 3)
        set(run "the run without rest")
      endif()
      message(FATAL_ERROR "${script_name}: ${run} drew ${shot} differently: ${why}")
    endif()
  endforeach()
endforeach()

if(update STREQUAL "1")
  # Rewritten only where they differ, so unchanged files stay untouched; a
  # screenshot only where it shows other pixels, whatever its bytes.
  file(WRITE ${WORK_DIR}/actual.out "${out_1}")
  file(COPY_FILE ${WORK_DIR}/actual.out ${EXPECTED} ONLY_IF_DIFFERENT)
  foreach(shot IN LISTS shots)
    set(same 1)
    if(EXISTS ${GOLDEN_DIR}/${shot})
      execute_process(COMMAND ${PNG_EQUAL} ${GOLDEN_DIR}/${shot} ${WORK_DIR}/run1/${shot}
                      RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(NOT same EQUAL 0)
      file(COPY_FILE ${WORK_DIR}/run1/${shot} ${GOLDEN_DIR}/${shot})
    endif()
  endforeach()
  message(STATUS "${script_name}: expected output and screenshots written")
  return()
endif()

if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "${script_name}: no expected output ${EXPECTED} (KWAD_UPDATE_GOLDENS=1 writes it)")
endif()
file(READ ${EXPECTED} expected)
if(NOT out_1 STREQUAL expected)
  file(WRITE ${WORK_DIR}/actual.out "${out_1}")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORK_DIR}/actual.out OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${script_name}: output differs from ${EXPECTED}\n${diff}")
endif()
foreach(shot IN LISTS shots)
  if(NOT EXISTS ${GOLDEN_DIR}/${shot})
    message(FATAL_ERROR "${script_name}: no golden ${GOLDEN_DIR}/${shot}")
  endif()
  execute_process(COMMAND ${PNG_EQUAL} ${GOLDEN_DIR}/${shot} ${WORK_DIR}/run1/${shot}
                  RESULT_VARIABLE same ERROR_VARIABLE why)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${script_name}: ${shot} differs from its golden: ${why}"
                        "(see ${WORK_DIR}/run1/${shot})")
  endif()
endforeach()
