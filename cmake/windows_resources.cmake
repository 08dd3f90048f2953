# Windows programs carry the game's icon (the key of its sprites, drawn by
# scripts/make_icon.py, as in the Debian package) and version information: one resource
# script per program from packaging/windows/program.rc.in. The game and the level editor
# are programs of the Windows subsystem, so Explorer and the start menu open no console
# beside them (each takes the console of a parent that has one, platform/win32/console.cpp);
# the command-line tools stay console programs.

# What Windows shows as each program's description.
set(MUROV_PROGRAM_DESCRIPTIONS
  "murov=MUROV ENGINE 3D"
  "murov-level=MUROV ENGINE 3D level tool"
  "murov-texpack=MUROV ENGINE 3D texture pack tool"
  "murov-preview=MUROV ENGINE 3D frame renderer"
  "murov-edit=MUROV ENGINE 3D level editor")

function(murov_windows_resources)
  set(icon ${CMAKE_BINARY_DIR}/packaging/murov.ico)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/scripts/make_icon.py
            ${PROJECT_SOURCE_DIR}/content/textures/key.png ico ${icon}
    DEPENDS ${PROJECT_SOURCE_DIR}/content/textures/key.png ${PROJECT_SOURCE_DIR}/scripts/make_icon.py
    COMMENT "Drawing the Windows icon"
    VERBATIM)
  add_custom_target(murov_windows_icon DEPENDS ${icon})
  foreach(entry IN LISTS MUROV_PROGRAM_DESCRIPTIONS)
    string(REGEX REPLACE "=.*$" "" name "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" MUROV_RC_DESCRIPTION "${entry}")
    if(NOT TARGET ${name})
      continue()
    endif()
    set(MUROV_RC_NAME ${name})
    set(MUROV_RC_FILE ${name}.exe)
    set(MUROV_RC_ICON ${icon})
    set(rc ${CMAKE_BINARY_DIR}/packaging/${name}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${icon})
    target_sources(${name} PRIVATE ${rc})
    add_dependencies(${name} murov_windows_icon)
  endforeach()
  set_target_properties(murov PROPERTIES WIN32_EXECUTABLE TRUE)
  if(TARGET murov-edit)
    set_target_properties(murov-edit PROPERTIES WIN32_EXECUTABLE TRUE)
  endif()
endfunction()
