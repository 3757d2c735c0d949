# Writes page_events.js, the page's side of page_events.h: a JavaScript
# library that emscripten runs while it links, defining kwadPage, the
# header's enumerators and constants by name (kwadPage.NamedKey.kEnter), for
# the {{{ }}} macros of web_host.js. It adds nothing to the program itself.
#
#   cmake -DHEADER=page_events.h -DOUTPUT=page_events.js -P page_events_js.cmake
#
# The header is read line by line in the form it describes; a line of another
# form where an enum or constant is expected stops with that line, so no name
# is ever skipped or misread.

if(NOT DEFINED HEADER OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DHEADER=page_events.h -DOUTPUT=page_events.js -P page_events_js.cmake")
endif()

set(name "[A-Za-z][A-Za-z0-9_]*")
set(number "-?[0-9]+")
set(comment "( *//.*)?")

file(STRINGS ${HEADER} lines)
set(enum "")      # the enum being read, if any
set(entries "")   # the JavaScript of the enum being read
set(members "")   # the JavaScript of kwadPage's members
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  set(where "${HEADER}:${line_number}")
  if(enum)
    if(line MATCHES "^ *(k${name}) = (${number}),${comment}$")
      string(APPEND entries "      ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2},\n")
    elseif(line MATCHES "^ *};$")
      string(APPEND members "    ${enum}: names('${enum}.', {\n${entries}    }),\n")
      set(enum "")
      set(entries "")
    elseif(NOT line MATCHES "^ *(//.*)?$")
      message(FATAL_ERROR "${where}: not `kName = number,` in enum ${enum}: ${line}")
    endif()
  elseif(line MATCHES "^enum class (${name}) : int32_t {$")
    set(enum ${CMAKE_MATCH_1})
  elseif(line MATCHES "^inline constexpr int32_t (k${name}) = (${number});${comment}$")
    string(APPEND members "    ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2},\n")
  elseif(line MATCHES "^ *(enum|constexpr|inline constexpr) ")
    message(FATAL_ERROR "${where}: not `enum class Name : int32_t {` or "
                        "`inline constexpr int32_t kName = number;`: ${line}")
  endif()
endforeach()
if(enum)
  message(FATAL_ERROR "${HEADER}: enum ${enum} has no end")
endif()

file(WRITE ${OUTPUT} "\
// Made by the build from hosts/web/page_events.h (page_events_js.cmake);
// change that file, not this one. Run by emscripten while it links: the
// macros of web_host.js read kwadPage.Name.kValue here, and a name missing
// here stops the link. (A comment in a library must not hold a macro's
// braces, which emscripten evaluates even there.)
(function() {
  function names(prefix, values) {
    return new Proxy(values, {get: function(known, key) {
      if (!(key in known)) throw new Error('hosts/web/page_events.h has no ' + prefix + String(key));
      return known[key];
    }});
  }
  globalThis.kwadPage = names('', {
${members}  });
})();
")
