# What `cmake --install` adds beyond the programs (each folder installs its own targets),
# and the Debian package `make package` builds from the same install with CPack.

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${KIT_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/scripts/completion/cliphost
        DESTINATION share/bash-completion/completions)
# The user's morning run of the saved tasks. The service names the installed cliphost, so
# it is written at install time for the prefix installed into (the package's /usr too).
install(CODE "
  set(KIT_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${KIT_INSTALL_BINDIR}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/scripts/systemd/quorvane-tasks.service.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/quorvane-tasks.service\" @ONLY)")
install(FILES ${CMAKE_SOURCE_DIR}/scripts/systemd/quorvane-tasks.timer DESTINATION lib/systemd/user)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvane kit maintainers <kit@quorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop kit preparing reading matter for a Palm OS handheld")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Plug-ins that clip web pages, CSV tables and files into handheld documents, builders\n\
that write Palm database files (doc, folio, restaurant guide), a database inspector,\n\
a small HTTP/1.0 client and the conduit registration tools.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The runtime libraries (libcurl, libzip, libstdc++, ...) are read off the installed
# programs by dpkg-shlibdeps; the kit's own shared libraries are private to it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
