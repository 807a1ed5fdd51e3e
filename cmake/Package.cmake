# Debian packages of the libraries: `cpack -G DEB` in a build configured with
# -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr makes
#   libsearchdialogs1     the shared libraries (the runtime component);
#   libsearchdialogs-dev  headers, link names, the CMake package and the
#                         pkg-config files (the devel component), depending
#                         on the runtime package of the same version.
# A static build makes the development package alone, with the archives.
# The test program is not packaged: it reads and writes Readme.txt and
# Find.txt beside itself, which a system folder does not allow.
set(sd_default_maintainer "SearchDialogs maintainers <maintainers@users.noreply.c-seed-6ad3f462.example>")
if(DEFINED ENV{DEBEMAIL})
  # As Debian's own tools (dch, debmake) take it.
  set(sd_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(SD_PACKAGE_MAINTAINER "${sd_default_maintainer}" CACHE STRING
    "Maintainer field of the Debian packages: Name <address>")

set(CPACK_PACKAGE_NAME searchdialogs)
set(CPACK_PACKAGE_VENDOR "SearchDialogs developers")
set(CPACK_PACKAGE_CONTACT "${SD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, so that a package built against ours depends on this
# version or a later one of the same SONAME.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The development package names the runtime package of its own version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(sd_runtime_package libsearchdialogs${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${sd_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The first line is the synopsis; the rest, the long description. (With
# CPACK_PACKAGE_DESCRIPTION_SUMMARY set, CPack would put that line first in
# each package, whatever its own.)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "non-modal find and replace dialogs for Qt Widgets programs
The find and replace dialogs, their controls, the code page 932 and UTF-8
search routines, the search driver, and sd::EditorSearch, which binds both
dialogs to any QPlainTextEdit.")
# The dialogs' own face; Qt falls back to another without it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
# Stripped libraries; their debug information goes into
# libsearchdialogs1-dbgsym (a .ddeb), as Debian's own builds do.
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
# ldconfig runs by dpkg's trigger. (CPack's generator also writes postinst
# and postrm scripts that call it; the override below says so.)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME libsearchdialogs-dev)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVEL_DESCRIPTION "development files of the search dialogs
Headers, the CMake package SearchDialogs, the pkg-config files and the
compiled catalogs of the dialogs' captions.")
# find_package(SearchDialogs) looks for Qt 6 Widgets.
set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "qt6-base-dev")

# What Debian asks of every package: a copyright file, a changelog and, for
# the warnings that stay, overrides with their reasons. Installed for the
# packages only (EXCLUDE_FROM_ALL: a plain `cmake --install` leaves them out).
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/debian/changelog RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip could not compress the Debian changelog")
endif()
foreach(component runtime devel)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  if(EXISTS ${PROJECT_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/${package}.lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()

if(BUILD_SHARED_LIBS)
  set(CPACK_COMPONENTS_ALL runtime devel)
  set(CPACK_COMPONENT_DEVEL_DEPENDS runtime)
else()
  set(CPACK_COMPONENTS_ALL devel)
endif()

include(CPack)
