# Records the session one replay script plays (kwad-replay --record), with
# the host resting and without, and replays each recording
# (kwad-replay --recording): the replay must not part from it, must end as
# the session did, and, for a script whose every command ran, print the
# state the run was in at its end and show its last screen. That state and
# screen are those of a dump and a shot appended to a copy of the script:
# they run at the first input point after its last command, the moment the
# run is closed.
#
# -D TOOL, PNG_EQUAL: the two programs; SCRIPT; DATA_DIR; WORK_DIR.

get_filename_component(script_name ${SCRIPT} NAME)
get_filename_component(name ${SCRIPT} NAME_WE)

set(deletes "")
file(STRINGS ${SCRIPT} directives REGEX "^# test: delete ")
foreach(line IN LISTS directives)
  string(REGEX REPLACE "^# test: delete (.+)$" "\\1" file_name "${line}")
  list(APPEND deletes "${file_name}")
endforeach()

# The copy, with the dump and the shot at its end.
file(READ ${SCRIPT} script_text)
if(NOT script_text MATCHES "\n$")
  string(APPEND script_text "\n")
endif()
string(APPEND script_text "dump\nshot script_end.png\n")

foreach(mode rest no-rest)
  set(options "")
  if(mode STREQUAL "no-rest")
    set(options --no-rest)
  endif()
  set(work ${WORK_DIR}/${mode})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(GLOB data_files LIST_DIRECTORIES false ${DATA_DIR}/*)
  file(COPY ${data_files} DESTINATION ${work})
  foreach(file_name IN LISTS deletes)
    file(REMOVE ${work}/${file_name})
  endforeach()
  file(WRITE ${work}/${script_name} "${script_text}")

  execute_process(COMMAND ${TOOL} ${options} --record session.rec ${script_name}
                  WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE script_out
                  ERROR_VARIABLE script_err
                  RESULT_VARIABLE script_status
                  TIMEOUT 300)
  if(NOT EXISTS ${work}/session.rec)
    # A script the tool refuses before the run records nothing.
    if(NOT script_status EQUAL 2)
      message(FATAL_ERROR "${script_name} (${mode}): no recording, exit ${script_status}\n${script_err}")
    endif()
    continue()
  endif()

  execute_process(COMMAND ${TOOL} --recording session.rec --shot replay_end.png
                  WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE replay_out
                  ERROR_VARIABLE replay_err
                  RESULT_VARIABLE replay_status
                  TIMEOUT 300)
  # A session that ended in a fatal error replays to it, with status 1;
  # any other (a script's command failing closes the run) with 0.
  set(expected_status 0)
  if(script_status EQUAL 1)
    set(expected_status 1)
  endif()
  if(NOT replay_status STREQUAL "${expected_status}")
    message(FATAL_ERROR "${script_name} (${mode}): the replay exited ${replay_status}, the session "
                        "${script_status}\n${replay_err}")
  endif()
  if(expected_status EQUAL 0 AND NOT replay_err STREQUAL "")
    message(FATAL_ERROR "${script_name} (${mode}): the replay wrote to stderr:\n${replay_err}")
  endif()

  # Only a script the run went through to its end reached the dump.
  string(FIND "${script_err}" ": the program ended before this line" ended_early)
  if(NOT script_status EQUAL 0 OR NOT ended_early EQUAL -1)
    message(STATUS "${script_name} (${mode}): the session ended before the script did; "
                   "replayed to the same end")
    continue()
  endif()
  string(REGEX MATCH "[^\n]+\n$" script_end "${script_out}")
  if(NOT replay_out STREQUAL script_end)
    message(FATAL_ERROR "${script_name} (${mode}): the replay ends in another state:\n"
                        "${replay_out}the run ended in:\n${script_end}")
  endif()
  execute_process(COMMAND ${PNG_EQUAL} ${work}/script_end.png ${work}/replay_end.png
                  RESULT_VARIABLE same ERROR_VARIABLE why)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${script_name} (${mode}): the replay's last screen differs: ${why}")
  endif()
endforeach()
