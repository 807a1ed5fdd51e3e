# sd_add_library(<target> <ExportName> SOURCES ... [HEADERS ...] [PUBLIC deps...] [PRIVATE deps...]
#                [AUTOMOC])
#
# HEADERS are the library's public headers: with the generated export
# header, they are the targets' header file sets, which is what is installed
# (cmake/Install.cmake). Internal headers (_p.h) are never among them.
#
# One library of the tree, in up to three targets built from one compilation:
#   <target>_objects  the objects, position independent, with every symbol
#                     hidden but those the installed headers mark with the
#                     generated SD_<EXPORTNAME>_EXPORT
#                     (<folder>/<exportname>_export.h);
#   <target>          a static archive of them: what the program, the tests,
#                     the benchmarks and the fuzz targets link, so that they
#                     can reach internals without widening the export list;
#   <target>_shared   with BUILD_SHARED_LIBS, the shared library that is
#                     installed, linked to the shared forms of its sd_ deps.
# sd_public_target(<target> <var>) names the form that is installed and
# aliased SearchDialogs::<ExportName> (cmake/Install.cmake).
include(GenerateExportHeader)

function(sd_add_library target export_name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "AUTOMOC" "" "SOURCES;HEADERS;PUBLIC;PRIVATE")
  foreach(header ${arg_HEADERS})
    if(header MATCHES "_p\\.h$")
      message(FATAL_ERROR "${header}: an internal header cannot be public")
    endif()
  endforeach()
  string(TOLOWER ${export_name} lower)
  string(TOUPPER ${export_name} upper)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(generated ${PROJECT_BINARY_DIR}/generated)

  set(objects ${target}_objects)
  add_library(${objects} OBJECT ${arg_SOURCES})
  set_target_properties(${objects} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    AUTOMOC ${arg_AUTOMOC})
  target_include_directories(${objects} PUBLIC ${PROJECT_SOURCE_DIR} ${generated})
  target_link_libraries(${objects} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  generate_export_header(${objects}
    BASE_NAME sd_${lower}
    EXPORT_FILE_NAME ${generated}/${folder}/${lower}_export.h)
  set_property(TARGET ${objects} PROPERTY SD_EXPORT_HEADER ${generated}/${folder}/${lower}_export.h)

  # The static archive: what this tree links.
  add_library(${target} STATIC $<TARGET_OBJECTS:${objects}>)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
    SD_EXPORT_NAME ${export_name} SD_OBJECTS ${objects})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${generated}>)
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  sd_add_header_sets(${target} ${generated}/${folder}/${lower}_export.h ${arg_HEADERS})

  if(BUILD_SHARED_LIBS)
    set(shared_public "")
    foreach(dep ${arg_PUBLIC})
      # Our own libraries by their shared form (resolved when generating, so
      # a library may be defined after the one that needs it).
      if(dep MATCHES "^sd_")
        list(APPEND shared_public ${dep}_shared)
      else()
        list(APPEND shared_public ${dep})
      endif()
    endforeach()
    add_library(${target}_shared SHARED $<TARGET_OBJECTS:${objects}>)
    set_target_properties(${target}_shared PROPERTIES
      SD_EXPORT_NAME ${export_name}
      # Installed beside each other, the libraries find one another from
      # wherever they are installed; a system folder is never named.
      INSTALL_RPATH "$ORIGIN"
      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_link_options(${target}_shared PRIVATE
      LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    target_include_directories(${target}_shared PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${generated}>)
    target_link_libraries(${target}_shared PUBLIC ${shared_public} PRIVATE ${arg_PRIVATE})
    sd_add_header_sets(${target}_shared ${generated}/${folder}/${lower}_export.h ${arg_HEADERS})
  endif()
endfunction()

# The public headers (below the project's folder) and the generated export
# header (below generated/) keep their folder when installed: two sets, one
# for each base.
function(sd_add_header_sets target export_header)
  target_sources(${target} PUBLIC
    FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${ARGN}
    FILE_SET generated TYPE HEADERS BASE_DIRS ${PROJECT_BINARY_DIR}/generated FILES ${export_header})
endfunction()

function(sd_public_target target var)
  if(TARGET ${target}_shared)
    set(${var} ${target}_shared PARENT_SCOPE)
  else()
    set(${var} ${target} PARENT_SCOPE)
  endif()
endfunction()
