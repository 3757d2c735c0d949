# kwad-replay --recording as a program: its exit status and what it says,
# for a good recording, one it cannot read, paths that are no recording, a
# replay that parts, another data set, a shot it cannot write and wrong
# arguments. Every run is bounded, so one that waited on a FIFO fails.
#
# -D TOOL: kwad-replay; DATA_DIR; WORK_DIR.

set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/data ${work}/shots)
file(GLOB data_files LIST_DIRECTORIES false ${DATA_DIR}/*)
file(COPY ${data_files} DESTINATION ${work}/data)
set(failures "")

# run(WHAT EXIT STDOUT_REGEX STDERR_REGEX ARG...): kwad-replay in the data
# copy (or DIR, when the variable is set) with the arguments; its status
# must be EXIT and its output match the regular expressions, whole.
function(run what exit out_regex err_regex)
  set(dir ${work}/data)
  if(DEFINED DIR)
    set(dir ${DIR})
  endif()
  execute_process(COMMAND ${TOOL} ${ARGN}
                  WORKING_DIRECTORY ${dir}
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err
                  RESULT_VARIABLE status
                  TIMEOUT 60)
  set(wrong "")
  if(NOT status STREQUAL "${exit}")
    string(APPEND wrong " exit ${status}, expected ${exit};")
  endif()
  if(NOT out MATCHES "^${out_regex}$")
    string(APPEND wrong " stdout '${out}';")
  endif()
  if(NOT err MATCHES "^${err_regex}$")
    string(APPEND wrong " stderr '${err}';")
  endif()
  if(NOT wrong STREQUAL "")
    set(failures "${failures}\n${what}:${wrong}" PARENT_SCOPE)
  endif()
endfunction()

# The number of the line after the first `needle`'s line end, from 1.
function(line_of text needle variable)
  string(FIND "${text}" "${needle}" at)
  string(SUBSTRING "${text}" 0 ${at} head)
  string(REGEX MATCHALL "\n" line_ends "${head}\n")
  list(LENGTH line_ends lines)
  math(EXPR line "${lines} + 1")
  set(${variable} ${line} PARENT_SCOPE)
endfunction()

set(no_output "")
set(state_line "{\"phase\":[^\n]*}\n")
set(usage "usage: kwad-replay [[]--no-rest[]] [[]--record FILE[]] SCRIPT\n       kwad-replay --recording FILE [[]--shot PNG[]] [[]--other-data[]]\n")

# A short session: the first board, a pair cleared, the run closed.
file(WRITE ${work}/data/s.script "clock 00:00:00.00\nticks 109\ncell 13 10\npolls 2\n")
execute_process(COMMAND ${TOOL} --record good.rec s.script WORKING_DIRECTORY ${work}/data
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${work}/data/good.rec)
  message(FATAL_ERROR "cannot record the session: exit ${status}")
endif()
file(READ ${work}/data/good.rec good)

run("a good recording" 0 "${state_line}" "" --recording good.rec)
execute_process(COMMAND ${TOOL} --recording good.rec WORKING_DIRECTORY ${work}/data
                OUTPUT_VARIABLE good_state)

string(REPLACE "\n=PlayLoop" "\nx5\n=PlayLoop" bad "${good}")
file(WRITE ${work}/data/bad.rec "${bad}")
line_of("${bad}" "\nx5\n" bad_line)
run("a recording with a token it cannot read" 2 "${no_output}"
    "bad\\.rec:${bad_line}: \"x5\" is no answer[^\n]*\n"
    --recording bad.rec --shot ../shots/bad.png)

string(REGEX REPLACE "\nend close\n$" "\n" cut "${good}")
file(WRITE ${work}/data/cut.rec "${cut}")
run("a recording without its end line" 0 "${state_line}"
    "cut\\.rec:[0-9]+: the recording stops without its end line[^\n]*\n" --recording cut.rec)

run("a directory" 2 "${no_output}" "\\.\\.: cannot read the recording: it is a directory\n"
    --recording ..)
execute_process(COMMAND mkfifo ${work}/fifo.rec RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot make a FIFO")
endif()
run("a FIFO without a writer" 2 "${no_output}"
    "[^\n]*/fifo\\.rec: cannot read the recording: it is a FIFO, not a regular file\n"
    --recording ${work}/fifo.rec)
run("a missing file" 2 "${no_output}"
    "missing\\.rec: cannot read the recording: No such file or directory\n"
    --recording missing.rec)
# Sparse: a byte past the limit costs no disk, and is never read.
execute_process(COMMAND truncate -s 33554433 ${work}/huge.rec RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot make a sparse file")
endif()
run("a file past the size limit" 2 "${no_output}"
    "[^\n]*/huge\\.rec: it is 33554433 bytes; a recording is at most 32 MiB\n"
    --recording ${work}/huge.rec)

# The first removal's score edited: the replay parts at that mark.
string(REGEX REPLACE "\n=RoundCheck [0-9]+ " "\n=RoundCheck 12000 " parted "${good}")
line_of("${parted}" "\n=RoundCheck" mark_line)
file(WRITE ${work}/data/parted.rec "${parted}")
run("a recording the replay parts from" 3 "${no_output}"
    "parted\\.rec: the replay parts from the recording at line ${mark_line}, stage RoundCheck: the recording has score 12000, the game [0-9]+\n"
    --recording parted.rec --shot ../shots/parted.png)

# The same session on a data set whose red block is the blue one: the
# board, the scores and the run's flags are the same, only the pictures
# differ, so with --other-data it replays to the same state.
file(MAKE_DIRECTORY ${work}/other)
file(COPY ${data_files} ${work}/data/good.rec DESTINATION ${work}/other)
file(COPY_FILE ${work}/data/BLUE.img ${work}/other/RED.img)
set(DIR ${work}/other)
run("another data set" 3 "${no_output}"
    "good\\.rec: it was made on another data set \\([0-9a-f]+, here [0-9a-f]+\\); --other-data replays it all the same\n"
    --recording good.rec --shot ../shots/other.png)
run("another data set, --other-data" 0 "${state_line}" "" --recording good.rec --other-data)
execute_process(COMMAND ${TOOL} --recording good.rec --other-data WORKING_DIRECTORY ${work}/other
                OUTPUT_VARIABLE other_state)
if(NOT other_state STREQUAL good_state)
  string(APPEND failures "\nanother data set, --other-data: the state ${other_state}, not ${good_state}")
endif()
# A picture missing: the game's fatal report, where the recording played
# on, and the parting there last.
file(REMOVE ${work}/other/RED.img)
run("a data set without a picture, --other-data" 3 "${no_output}"
    "\nFile not found in module KWAD [^\n]*\n+Hit any key to return to system\ngood\\.rec: the replay parts from the recording at line [0-9]+, stage [A-Za-z]+: [^\n]*\n"
    --recording good.rec --other-data)
unset(DIR)

file(MAKE_DIRECTORY ${work}/shots/folder)
run("a shot into a directory" 2 "${no_output}"
    "cannot write \\.\\./shots/folder: it is a directory\n"
    --recording good.rec --shot ../shots/folder)
file(GLOB_RECURSE shots_written ${work}/shots/*)
if(NOT shots_written STREQUAL "")
  string(APPEND failures "\nshots were written: ${shots_written}")
endif()

run("--recording without its file" 2 "${no_output}" "${usage}" --recording)
run("a script besides a recording" 2 "${no_output}" "${usage}" --recording good.rec s.script)
run("--recording with --no-rest" 2 "${no_output}" "${usage}" --recording good.rec --no-rest)
run("--recording with --record" 2 "${no_output}" "${usage}" --recording good.rec --record x.rec)
run("--shot without a recording" 2 "${no_output}" "${usage}" --shot x.png s.script)
run("--other-data without a recording" 2 "${no_output}" "${usage}" --other-data s.script)
run("an unknown option" 2 "${no_output}" "${usage}" --recording good.rec --fast)
if(EXISTS ${work}/data/x.rec OR EXISTS ${work}/data/x.png)
  string(APPEND failures "\na refused command line wrote a file")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "kwad-replay --recording:${failures}")
endif()
