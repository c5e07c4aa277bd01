# Precompiled headers: most of a translation unit's compile time here is spent parsing the same
# library headers (the JSON reader pulled in by every component's describe, the standard library,
# GoogleTest in every test file). Each target gets its own precompiled header of those, built with
# its own flags, so nothing about a target's definitions has to match another's.
# QM_PCH=OFF turns it off (e.g. to check that every file includes what it uses).

set(QM_PCH_COMMON
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp>)
set(QM_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

function(qm_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    qm_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(qm_precompile_all)
  qm_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(LENGTH sources count)
    if(count LESS 3)
      continue()  # a header of its own costs more than it saves for one or two files
    endif()
    target_precompile_headers(${target} PRIVATE ${QM_PCH_COMMON})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links AND "GTest::gtest" IN_LIST links)
      target_precompile_headers(${target} PRIVATE ${QM_PCH_TESTS})
    endif()
  endforeach()
endfunction()
