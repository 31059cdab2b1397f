# Fails when a floor includes a header of a folder it does not link, so no floor includes
# one above it. What each floor may include is not written here: configuring writes it into
# the build folder (floor_rules.cmake, from the link lists of the floors' targets; see
# tools/floor_rules.cmake).
# Run as: cmake -DROOT=<source folder> [-DRULES=<build folder>/floor_rules.cmake] -P check_floors.cmake
# (RULES defaults to ROOT/build/floor_rules.cmake).
cmake_minimum_required(VERSION 3.25)
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT DEFINED RULES)
  set(RULES "${ROOT}/build/floor_rules.cmake")
endif()
if(NOT EXISTS "${RULES}")
  message(FATAL_ERROR "No floor rules at ${RULES}: configure a build first and give its "
                      "floor_rules.cmake as -DRULES=...")
endif()
include("${RULES}")

set(failures "")
foreach(floor ${floors})
  file(GLOB sources "${ROOT}/${floor}/*.h" "${ROOT}/${floor}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the source, or a generated one
      endif()
      string(REGEX REPLACE "/.*" "" folder "${header}")
      if(NOT folder IN_LIST allowed_${floor})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND failures "  ${shown} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "A floor includes a header of a folder it does not link:\n${failures}")
endif()
