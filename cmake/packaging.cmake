# The Debian package: `cpack -G DEB` in a build configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/build-deb.sh does it all). The runtime
# dependencies are computed by dpkg-shlibdeps from the installed programs.

# Debian wants the copyright and the changelog in /usr/share/doc/modaon,
# the changelog compressed without a time stamp.
set(MODAON_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/modaon)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/doc/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(modaon_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${MODAON_DOC_DIR})

# A stripped install (cpack strips) also drops the .comment and .note
# sections of the programs, as Debian's own strip does: they hold only the
# compiler's name and nothing the programs need.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program modaon modaon-drive moxtool modaon-print modaon-hwp modaon-shell)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                                \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME modaon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Modaon developers")
set(CPACK_PACKAGE_CONTACT "Modaon developers <modaon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven data manager with a Hangul interface")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/data/package-description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The documents directory for the launcher, xdg-open for the document
# viewer, lp for printing through the print preview.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
