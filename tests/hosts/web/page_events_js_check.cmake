# Checks page_events_js.cmake, which writes the page's side of page_events.h:
# every enumerator and constant of a header in the header's form reaches the
# page by name with its value, an unknown name is an error, and any other
# line where an enum or constant belongs stops it with that line and writes
# nothing, so no name of the protocol is ever skipped or misread.
#
#   cmake -DGENERATOR=page_events_js.cmake -DNODE=node -DWORK_DIR=DIR -P page_events_js_check.cmake

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Runs the generator on `header` in WORK_DIR; sets `status` and `error` (its
# messages on one line) in the caller.
function(generate header)
  file(WRITE ${WORK_DIR}/page_events.h "${header}")
  file(REMOVE ${WORK_DIR}/page_events.js)
  execute_process(COMMAND ${CMAKE_COMMAND} -DHEADER=page_events.h -DOUTPUT=page_events.js
                          -P ${GENERATOR}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code ERROR_VARIABLE text)
  # CMake wraps a long message over lines.
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  set(status ${code} PARENT_SCOPE)
  set(error "${text}" PARENT_SCOPE)
endfunction()

# A header in the form: comments and blank lines inside an enum, a negative
# value, a constant, and other C++ (brackets and all) left alone.
generate([=[
#pragma once
#include <cstdint>
enum class Kind : int32_t {
  kFirst = 1,  // a comment after
  // a comment line

  kLast = -10,
};
inline constexpr int32_t kCount = 5;
struct Record {
  int32_t fields[kCount];
  int32_t operator[](Kind kind) const { return fields[static_cast<int32_t>(kind)]; }
};
]=])
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a header in the form was refused: ${error}")
endif()
execute_process(
  COMMAND ${NODE} -e [=[
    require(process.argv[1]);
    var seen = [kwadPage.Kind.kFirst, kwadPage.Kind.kLast, kwadPage.kCount].join(' ');
    try { kwadPage.Kind.kMissing; seen += ' (kMissing read)'; } catch (e) { seen += ', ' + e.message; }
    console.log(seen);
  ]=] ${WORK_DIR}/page_events.js
  RESULT_VARIABLE code OUTPUT_VARIABLE seen ERROR_VARIABLE node_error OUTPUT_STRIP_TRAILING_WHITESPACE)
set(expected "1 -10 5, hosts/web/page_events.h has no Kind.kMissing")
if(NOT code EQUAL 0 OR NOT seen STREQUAL expected)
  message(FATAL_ERROR "the page read '${seen}', not '${expected}' ${node_error}")
endif()

# Each header has a line out of the form: the generator must stop with the
# message and write nothing.
set(enum_begin "enum class Kind : int32_t {\n")
set(bad_names "")
function(bad name header message)
  list(APPEND bad_names ${name})
  set(bad_names ${bad_names} PARENT_SCOPE)
  set(bad_${name}_header "${header}" PARENT_SCOPE)
  set(bad_${name}_message "${message}" PARENT_SCOPE)
endfunction()
bad(expression "${enum_begin}  kA = 1 << 2,\n};\n" "page_events.h:2: not `kName = number,` in enum Kind")
bad(two_a_line "${enum_begin}  kA = 1, kB = 2,\n};\n" "page_events.h:2: not `kName = number,`")
bad(no_value "${enum_begin}  kA,\n};\n" "page_events.h:2: not `kName = number,`")
bad(hex_value "${enum_begin}  kA = 0x10,\n};\n" "page_events.h:2: not `kName = number,`")
bad(no_type "enum class Kind {\n  kA = 1,\n};\n" "page_events.h:1: not `enum class Name : int32_t {`")
bad(plain_enum "enum Kind : int32_t {\n  kA = 1,\n};\n" "page_events.h:1: not `enum class Name")
bad(other_type "enum class Kind : uint8_t {\n  kA = 1,\n};\n" "page_events.h:1: not `enum class Name")
bad(nested_enum "struct S {\n  enum class Kind : int32_t {\n" "page_events.h:2: not `enum class Name")
bad(other_constant "constexpr int kCount = 5;\n" "page_events.h:1: not `enum class Name : int32_t {` or `inline constexpr int32_t kName = number;`")
bad(no_end "${enum_begin}  kA = 1,\n" "page_events.h: enum Kind has no end")

foreach(name IN LISTS bad_names)
  generate("${bad_${name}_header}")
  string(FIND "${error}" "${bad_${name}_message}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${name}: expected a stop with '${bad_${name}_message}', got status ${status}: ${error}")
  endif()
  if(EXISTS ${WORK_DIR}/page_events.js)
    message(FATAL_ERROR "${name}: page_events.js written in spite of the error")
  endif()
endforeach()
