# The Debian package thread-calc_<version>_amd64.deb, made by ./scripts/package.sh with CPack from
# the install rules of packaging/CMakeLists.txt.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME thread-calc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The thread-calc developers")
set(CPACK_PACKAGE_CONTACT "The thread-calc developers <thread-calc@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
# Debian wants 0755 for every folder the package makes.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies come from dpkg-shlibdeps; the Chinese captions need no font package,
# since the program carries the font it draws them with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The register's database back ends and libpq are loaded when a register is first opened, not
# linked, so dpkg-shlibdeps does not see them; CPack adds its findings to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsoci-sqlite3-4.0, libsoci-postgresql4.0, libpq5")
# The first line is the synopsis; CPack indents the rest and writes the empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "metric internal thread and plug gauge calculator
A desktop calculator for ISO metric internal threads (nuts and tapped holes,
60 degree profile, tolerance positions H and G, grades 4 to 8) and for the GO
and NOT GO thread plug gauges that check them. From a nominal diameter, a
pitch, a grade, a position and a measuring-wire size it gives the limits of
the thread, the tapping data, and the gauge diameters, tolerances, wear limits
and three-wire values. The window (thread-calc) is in Chinese.

The command-line companion thread-sheet runs the same calculation for
scripts, CSV batch tables and whole series of standard threads.")

include(CPack)
