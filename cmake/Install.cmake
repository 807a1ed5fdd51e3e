# Names the libraries SearchDialogs::<name>, in this build (a parent project
# that adds this one as a subdirectory links the same names) and, unless
# SD_INSTALL is off, installs them with their headers as a CMake package
# (find_package(SearchDialogs)) with pkg-config files, so that other programs
# can use them.
#
# Two export sets: the routines with the code page services need no Qt, so a
# program that asks only for COMPONENTS Text never looks for Qt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SD_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/searchdialogs)
set(SD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SearchDialogs)

# sd_export(<set> <target> ...): names the installed form of each library
# (cmake/Library.cmake) SearchDialogs::<ExportName>, in the library file
# libsearchdialogs-<exportname>.a, or .so with BUILD_SHARED_LIBS, versioned,
# with the major version in its SONAME; and installs the set: shared
# libraries in the runtime package, their link names, archives, headers and
# CMake files in the development package (cmake/Package.cmake).
function(sd_export set)
  set(installed "")
  foreach(library ${ARGN})
    sd_public_target(${library} target)
    get_target_property(name ${library} SD_EXPORT_NAME)
    string(TOLOWER ${name} file)
    set_target_properties(${target} PROPERTIES
      EXPORT_NAME ${name}
      OUTPUT_NAME searchdialogs-${file}
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR})
    # The public headers need C++17; the sources themselves are C++20.
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${SD_INCLUDE_SUBDIR}>)
    add_library(SearchDialogs::${name} ALIAS ${target})
    list(APPEND installed ${target})
  endforeach()
  if(SD_INSTALL)
    install(TARGETS ${installed} EXPORT SearchDialogs${set}Targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT devel
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
            FILE_SET HEADERS DESTINATION ${SD_INCLUDE_SUBDIR} COMPONENT devel
            FILE_SET generated DESTINATION ${SD_INCLUDE_SUBDIR} COMPONENT devel)
    install(EXPORT SearchDialogs${set}Targets NAMESPACE SearchDialogs:: DESTINATION ${SD_CMAKE_DIR}
            COMPONENT devel)
  endif()
endfunction()

# The search driver needs no Qt either: it goes with the routines. Its Qt
# binding to QPlainTextEdit, SearchDialogs::Editor, goes with the dialogs.
# Each library installs the header sets that its folder declares
# (sd_add_library's HEADERS, cmake/Library.cmake).
sd_export(Text sd_codepage sd_text sd_driver)
if(TARGET sd_components)
  sd_export(Components sd_platform sd_components sd_editor)
endif()

if(NOT SD_INSTALL)
  return()
endif()

# The dialogs' compiled catalogs, for programs that load their own
# translators. The library carries them in itself, so they go with the
# development files: the runtime package holds only the versioned
# libraries, and two of its versions install side by side.
if(TARGET sd_components)
  get_target_property(catalogs sd_components SD_CATALOGS)
  install(FILES ${catalogs} DESTINATION ${CMAKE_INSTALL_DATADIR}/searchdialogs/translations
          COMPONENT devel)
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SearchDialogsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SearchDialogsConfig.cmake INSTALL_DESTINATION ${SD_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SearchDialogsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SearchDialogsConfig.cmake
              ${PROJECT_BINARY_DIR}/SearchDialogsConfigVersion.cmake
        DESTINATION ${SD_CMAKE_DIR} COMPONENT devel)

# The pkg-config files find the prefix from their own place, so that an
# install with `cmake --install --prefix` elsewhere still works.
set(SD_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
if(NOT IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH SD_PC_UP /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
  string(REGEX REPLACE "/$" "" SD_PC_UP ${SD_PC_UP})
  set(SD_PC_PREFIX "\${pcfiledir}/${SD_PC_UP}")
endif()
set(SD_PC_FILES searchdialogs-text)
if(TARGET sd_components)
  list(APPEND SD_PC_FILES searchdialogs searchdialogs-editor)
endif()
foreach(pc ${SD_PC_FILES})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT devel)
endforeach()

# Debian packages of what is installed here (cpack -G DEB); only for a
# top-level build, so that a parent project's own CPack stays its own.
if(PROJECT_IS_TOP_LEVEL)
  include(${PROJECT_SOURCE_DIR}/cmake/Package.cmake)
endif()
