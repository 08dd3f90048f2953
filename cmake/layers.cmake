# One static library per folder of src/, each folder one layer. A layer's headers are seen
# only by the libraries that link it: its include root is a directory of the build tree
# that holds a link to each of its own headers and nothing else, so an include of a layer
# the library does not link fails to compile, whatever form it takes ("../" included: the
# root holds real directories, so ".." never leaves it). Each layer links the layer below
# it, and so sees every layer below and none above.
#
# A function of a higher layer declared by hand still compiles; the link checks catch it.
# Each layer's objects are linked whole, with only the layers below beside them, into a
# small program that is built with everything else, so an undefined symbol fails the build.

set(MUROV_LAYER_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/layer_include)
set(MUROV_LAYERS)

# murov_layer_headers(FOLDER) makes FOLDER's include root and sets MUROV_LAYER_ROOT to it.
function(murov_layer_headers folder)
  set(root ${MUROV_LAYER_INCLUDE_ROOT}/${folder})
  file(REMOVE_RECURSE ${root})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/${folder}/*.h ${PROJECT_SOURCE_DIR}/src/${folder}/*.inc)
  foreach(header IN LISTS headers)
    get_filename_component(dir ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${root}/${header} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  set(MUROV_LAYER_ROOT ${root} PARENT_SCOPE)
endfunction()

# murov_layer(FOLDER [SOURCES files...] [BELOW library...]): the library murov_FOLDER from
# FOLDER's sources (all of them unless SOURCES names them), linking the BELOW libraries.
function(murov_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;BELOW")
  if(NOT layer_SOURCES)
    file(GLOB_RECURSE layer_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  endif()
  murov_layer_headers(${folder})
  add_library(murov_${folder} STATIC ${layer_SOURCES})
  target_include_directories(murov_${folder} PUBLIC ${MUROV_LAYER_ROOT})
  target_link_libraries(murov_${folder} PUBLIC ${layer_BELOW})
  set(MUROV_LAYERS ${MUROV_LAYERS} murov_${folder} PARENT_SCOPE)
endfunction()

# The link checks: every object of each layer, with the layers below, must link.
function(murov_layer_link_checks)
  foreach(layer IN LISTS MUROV_LAYERS)
    add_executable(${layer}_link_check ${PROJECT_SOURCE_DIR}/cmake/layer_link_check.cpp)
    target_link_libraries(${layer}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
    set_target_properties(${layer}_link_check PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_link_checks)
  endforeach()
endfunction()
