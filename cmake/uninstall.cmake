# make uninstall: removes what `make install` wrote under PREFIX, as listed
# in PREFIX/share/rolo-plumo/installed-files.txt (which the install writes
# last), then the game's data folder once nothing else is left in it.
# Folders shared with other programs (bin, share/applications, the icon
# theme) stay.
#   cmake -DPREFIX=/usr/local -P cmake/uninstall.cmake
if(NOT DEFINED PREFIX OR PREFIX STREQUAL "")
  message(FATAL_ERROR "uninstall: give -DPREFIX=<the prefix make install used>")
endif()
set(folder "${PREFIX}/share/rolo-plumo")
set(list "${folder}/installed-files.txt")
if(NOT EXISTS "${list}")
  message(FATAL_ERROR "uninstall: nothing to uninstall: ${list} is missing (make install writes it)")
endif()

file(STRINGS "${list}" installed)
set(removed 0)
foreach(relative IN LISTS installed)
  # Only paths inside the prefix, as the install wrote them.
  if(IS_ABSOLUTE "${relative}" OR relative MATCHES "(^|/)\\.\\.(/|$)")
    message(WARNING "uninstall: left alone, not a path inside ${PREFIX}: ${relative}")
    continue()
  endif()
  set(path "${PREFIX}/${relative}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    message(WARNING "uninstall: left ${path} alone: it is a folder now")
  elseif(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    math(EXPR removed "${removed} + 1")
    message(STATUS "Removed: ${path}")
  endif()
endforeach()

file(GLOB left "${folder}/*" "${folder}/.*")
if(IS_DIRECTORY "${folder}" AND NOT left)
  file(REMOVE_RECURSE "${folder}")
  message(STATUS "Removed: ${folder}/")
endif()
message(STATUS "uninstall: removed ${removed} files")
