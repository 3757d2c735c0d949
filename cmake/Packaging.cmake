# The Debian package of the playable program (cpack -G DEB, `make package`):
# what `cmake --install` puts in place, under /usr, with the copyright file,
# the changelog and the lintian overrides of a Debian package. Its
# dependencies are read from the program's libraries by dpkg-shlibdeps
# (dpkg-dev).
if(NOT TARGET kwad)
  return()  # configured without the program
endif()

set(KWAD_PACKAGE_MAINTAINER "Rolo Plumo maintainers <maintainers@users.noreply.c-seed-b7285827.example>"
    CACHE STRING "The Maintainer of the Debian package: Name <address>")
set(KWAD_PACKAGE_REVISION 1 CACHE STRING "The Debian revision of the package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rolo-plumo)
set(CPACK_PACKAGE_VENDOR "The Rolo Plumo authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KWAD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME rolo-plumo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KWAD_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mouse-driven puzzle of coloured blocks")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A re-creation of a DOS-era block puzzle. A board of 16 by 10 blocks in red,
blue, green and yellow fills the screen. Clicking a block clears it together
with every block of the same colour joined to it, and big groups score far
more than small ones. Each board grants one mix-up of the colours, and a
played-out board is followed by a bonus board on the same score.")

# What only the package holds: Debian's copyright file and changelog, and
# lintian's overrides. CPack's install sets KWAD_DEBIAN_PACKAGE; a plain
# `cmake --install` leaves them out.
set(kwad_package_files ${PROJECT_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${kwad_package_files})
set(package ${CPACK_DEBIAN_PACKAGE_NAME})
set(version ${PROJECT_VERSION}-${KWAD_PACKAGE_REVISION})
set(maintainer ${KWAD_PACKAGE_MAINTAINER})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${kwad_package_files}/changelog.Debian
               @ONLY)
unset(package)
unset(version)
unset(maintainer)
# gzip -9n: the most compression, and no name or time stamp in the file.
execute_process(COMMAND gzip -9n -c ${kwad_package_files}/changelog.Debian
                OUTPUT_FILE ${kwad_package_files}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_CUSTOM_INSTALL_VARIABLES KWAD_DEBIAN_PACKAGE=ON)
set(kwad_package_install [[
if(KWAD_DEBIAN_PACKAGE)
  # file(INSTALL) puts DESTDIR in front by itself.
  file(INSTALL "@source@/copyright" "@files@/changelog.Debian.gz"
       DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/@package@")
  file(INSTALL "@source@/lintian-overrides" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides"
       RENAME @package@)
  # As Debian's dh_strip: the compiler's notes go too.
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@strip@" --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@bindir@/kwad"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
]])
set(source ${CMAKE_CURRENT_LIST_DIR}/debian)
set(files ${kwad_package_files})
set(package ${CPACK_DEBIAN_PACKAGE_NAME})
set(strip ${CMAKE_STRIP})
set(bindir ${CMAKE_INSTALL_BINDIR})
string(CONFIGURE "${kwad_package_install}" kwad_package_install @ONLY)
install(CODE "${kwad_package_install}")
unset(source)
unset(files)
unset(package)
unset(strip)
unset(bindir)

include(CPack)
