# What `cmake --install` adds beyond the programs (each folder installs its own targets),
# and the Debian package `make package` builds from the same install with CPack.

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${KIT_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION share/lintian/overrides RENAME quorvane)

# changelog.Debian.gz, gzipped as Debian wants it: best compression, no name or time
# inside (so two builds give the same bytes).
find_program(GZIP gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${KIT_INSTALL_DOCDIR})
# (The bash completion is written and installed by cliphost/.)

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
# The long description (after the summary line): lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Plug-ins that clip web pages, CSV tables and files into handheld documents,\n\
builders that write Palm database files (doc, folio, restaurant guide),\n\
a database inspector, a small HTTP/1.0 client and the conduit registration\n\
tools.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
# Stripped programs and libraries. Their debug symbols stay in the build folder's copies
# (gdb BUILD/bin/cliphost core): the -dbgsym package CPack 3.25 can make lists its files
# under build paths in its md5sums and lacks copyright and changelog, which lintian
# rightly rejects.
set(CPACK_STRIP_FILES ON)
# A Debian revision: the package is not native, so its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The runtime libraries (libcurl, libzip, libstdc++, ...) are read off the installed
# programs by dpkg-shlibdeps; the kit's own shared libraries are private to it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
