# Debian packages of the libraries: `cpack -G DEB` in a build configured with
# -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr makes
#   libsearchdialogs1     the shared libraries (the runtime component);
#   libsearchdialogs-dev  headers, link names, the CMake package and the
#                         pkg-config files (the devel component), depending
#                         on the runtime package of the same version.
# A static build makes the development package alone, with the archives.
# The test program is not packaged: it reads and writes Readme.txt and
# Find.txt beside itself, which a system folder does not allow.
set(CPACK_PACKAGE_NAME searchdialogs)
set(CPACK_PACKAGE_VENDOR "SearchDialogs developers")
set(CPACK_PACKAGE_CONTACT "SearchDialogs developers <searchdialogs@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Non-modal find and replace dialogs for Qt Widgets programs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The development package names the runtime package of its own version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(sd_runtime_package libsearchdialogs${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${sd_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "The find and replace dialogs, their controls, the search routines and the search driver")
# The dialogs' own face; Qt falls back to another without it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS fonts-ipafont-gothic)

set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME libsearchdialogs-dev)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVEL_DESCRIPTION
    "Headers, CMake package and pkg-config files of the search dialogs")
# find_package(SearchDialogs) looks for Qt 6 Widgets.
set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "qt6-base-dev")

if(BUILD_SHARED_LIBS)
  set(CPACK_COMPONENTS_ALL runtime devel)
  set(CPACK_COMPONENT_DEVEL_DEPENDS runtime)
else()
  set(CPACK_COMPONENTS_ALL devel)
endif()

include(CPack)
