# A program's help text comes from the source of its manual page (docs/man/NAME.SECTION.txt,
# read by scripts/man_page.py), so the two cannot drift apart. murov_usage_header adds to
# target the header generated/HEADER, which defines SYMBOL; further arguments go to the
# script (--no-final-newline).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(murov_usage_header target page header symbol)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.txt)
  set(out ${CMAKE_BINARY_DIR}/generated/${header})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/scripts/man_page.py usage ${source}
            ${out} ${symbol} ${ARGN}
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/scripts/man_page.py
    COMMENT "Making the help text ${header} from docs/man/${page}.txt"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
