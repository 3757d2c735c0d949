# Writes the page's service worker from its template once the site is built:
#   cmake -DSITE=DIR -DFILES="index.html;kwad.js;..." -DTEMPLATE=sw.js.in -P service_worker.cmake
# It keeps FILES (names in DIR) under a cache named after their content, so
# every build that changes a file gets a cache, and a worker, of its own.
if(NOT IS_DIRECTORY "${SITE}" OR NOT FILES OR NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "usage: cmake -DSITE=DIR -DFILES=NAMES -DTEMPLATE=FILE -P service_worker.cmake")
endif()
set(content "")
set(names "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "${SITE}/${name}: no such file for the service worker")
  endif()
  file(SHA256 "${SITE}/${name}" file_hash)
  string(APPEND content "${name} ${file_hash}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 build_hash "${content}")
string(SUBSTRING "${build_hash}" 0 16 KWAD_BUILD_HASH)
list(JOIN names ", " KWAD_SITE_FILES)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
