# stb_vorbis.h from Debian's libstb-dev, copied into a folder of the build tree of its own
# (the Windows build's compiler must not see the host's /usr/include) with the mends of
# scripts/mend_stb_vorbis.py, made again whenever the header or the script changes.
function(murov_stb_vorbis_copy out)
  find_file(MUROV_STB_VORBIS stb_vorbis.h PATHS /usr/include/stb NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT MUROV_STB_VORBIS)
    message(FATAL_ERROR "stb_vorbis.h is missing (bash scripts/deps.sh installs libstb-dev)")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${PROJECT_SOURCE_DIR}/scripts/mend_stb_vorbis.py)
  file(MAKE_DIRECTORY ${out})
  execute_process(COMMAND ${Python3_EXECUTABLE} -B ${script} ${MUROV_STB_VORBIS} ${out}/stb_vorbis.h
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${error}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${MUROV_STB_VORBIS} ${script})
endfunction()
