# Precompiled headers: most of a translation unit's compile time here is spent parsing the same
# library headers (the JSON reader pulled in by every component's describe, the standard library,
# GoogleTest in every test file). One header is built for the libraries and programs and one for
# the test programs; every other target of its kind reuses it. A gcc header is over 100 MB, and one
# per target filled a build tree with 3 GB of them; the targets share the project's compile flags,
# and the definitions that differ between them (content and fixture folders) appear in none of
# the precompiled headers, so gcc accepts the shared one (-Winvalid-pch, an error under -Werror,
# would say otherwise).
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

# The key of the precompiled header a target can share: test or not, and what else changes the
# definitions its headers see (the web server library's own flags, a target's compile options).
function(qm_pch_group target out)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(key program)
  if(links AND "GTest::gtest" IN_LIST links)
    set(key test)
  endif()
  foreach(link ${links})
    if(link MATCHES "HTTPLIB")
      string(APPEND key "-web")
    endif()
  endforeach()
  if(options)
    string(MD5 hash "${options}")
    string(APPEND key "-${hash}")
  endif()
  set(${out} ${key} PARENT_SCOPE)
endfunction()

function(qm_precompile_all)
  qm_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(owners "")  # key=target pairs: the first target of each key builds its header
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
    qm_pch_group(${target} key)
    set(owner "")
    foreach(pair ${owners})
      if(pair MATCHES "^${key}=(.+)$")
        set(owner ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    elseif(key MATCHES "^test")
      target_precompile_headers(${target} PRIVATE ${QM_PCH_COMMON} ${QM_PCH_TESTS})
      list(APPEND owners "${key}=${target}")
    else()
      target_precompile_headers(${target} PRIVATE ${QM_PCH_COMMON})
      list(APPEND owners "${key}=${target}")
    endif()
  endforeach()
endfunction()
