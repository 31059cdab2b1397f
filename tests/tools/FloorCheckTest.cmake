# Four floors: mid links low, high links mid (so low too, through mid), side links nothing.
# Each source includes headers; the check must name exactly the includes of folders that
# the floor does not link.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(source "${WORK}/source")

# folder, its CMakeLists.txt, then the lines of its source file
set(floor_low "add_library(low STATIC low.cpp)" "#include \"low/low.h\"" "#include \"mid/mid.h\"")
set(floor_mid "add_library(mid STATIC mid.cpp)\ntarget_link_libraries(mid PUBLIC low)"
    "#include \"low/low.h\"" "#include \"beside.h\"")
set(floor_high "add_executable(high high.cpp)\ntarget_link_libraries(high PRIVATE mid)"
    "#include \"low/low.h\"" "  #  include \"mid/mid.h\"" "#include \"side/side.h\"")
set(floor_side "add_library(side STATIC side.cpp)" "#include \"low/low.h\"")
set(expected "high/high.cpp includes side/side.h" "low/low.cpp includes mid/mid.h"
             "side/side.cpp includes low/low.h")

set(top "cmake_minimum_required(VERSION 3.25)\nproject(floors CXX)\n")
string(APPEND top "include(${TOOLS}/floor_rules.cmake)\n")
foreach(floor low mid high side)
  string(APPEND top "qmk_add_floor(${floor})\n")
  list(POP_FRONT floor_${floor} lists)
  file(WRITE "${source}/${floor}/CMakeLists.txt" "${lists}\n")
  list(JOIN floor_${floor} "\n" lines)
  file(WRITE "${source}/${floor}/${floor}.cpp" "${lines}\nint ${floor}() { return 0; }\n")
endforeach()
string(APPEND top "qmk_write_floor_rules(\${CMAKE_CURRENT_BINARY_DIR}/floor_rules.cmake)\n")
file(WRITE "${source}/CMakeLists.txt" "${top}")

execute_process(COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${WORK}/build" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE configureErrors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the small project did not configure:\n${configureErrors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${source} -DRULES=${WORK}/build/floor_rules.cmake
                        -P ${TOOLS}/check_floors.cmake
                RESULT_VARIABLE checked OUTPUT_VARIABLE out ERROR_VARIABLE report)
if(checked EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes of folders not linked")
endif()
string(REGEX MATCHALL "[a-z]+/[a-z]+\\.cpp includes [a-z]+/[a-z]+\\.h" named "${report}")
list(SORT named)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the check named\n  ${named}\ninstead of\n  ${expected}\n${report}")
endif()
