# Installs the search routines, the platform layer and the two dialog
# components as a CMake package (find_package(SearchDialogs)) with
# pkg-config files, so that other programs can use them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SD_INCLUDE_SUBDIR ${CMAKE_INSTALL_INCLUDEDIR}/searchdialogs)
set(SD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SearchDialogs)

# Targets and the names other projects see them by.
set(SD_EXPORTED sd_codepage CodePage sd_text Text)
if(TARGET sd_components)
  list(APPEND SD_EXPORTED sd_platform Platform sd_components Components)
endif()

set(SD_INSTALL_TARGETS "")
while(SD_EXPORTED)
  list(POP_FRONT SD_EXPORTED target name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME searchdialogs-${name})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${SD_INCLUDE_SUBDIR}>)
  add_library(SearchDialogs::${name} ALIAS ${target})
  list(APPEND SD_INSTALL_TARGETS ${target})
endwhile()

install(TARGETS ${SD_INSTALL_TARGETS} EXPORT SearchDialogsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT SearchDialogsTargets NAMESPACE SearchDialogs:: DESTINATION ${SD_CMAKE_DIR})

foreach(dir platform text components)
  file(GLOB headers ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  install(FILES ${headers} DESTINATION ${SD_INCLUDE_SUBDIR}/${dir})
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SearchDialogsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SearchDialogsConfig.cmake INSTALL_DESTINATION ${SD_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SearchDialogsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SearchDialogsConfig.cmake
              ${PROJECT_BINARY_DIR}/SearchDialogsConfigVersion.cmake
        DESTINATION ${SD_CMAKE_DIR})

foreach(pc searchdialogs-text searchdialogs)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
