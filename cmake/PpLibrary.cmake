include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The .cpp and .h files of a folder under `base`, without the folders of the
# libraries nested in it (cmake/Layers.cmake) and the extra excluded ones.
function(pp_folder_sources base folder excludes out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${base}/${folder}/*.cpp" "${base}/${folder}/*.h")
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  pp_layer_subfolders(${folder} nested)
  foreach(x IN LISTS nested excludes)
    list(FILTER srcs EXCLUDE REGEX "/${folder}/${x}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# pp_add_library(<name> DIR <folder under src> [EXCLUDE <subfolders...>] [DEPS <targets...>])
# One static library per subsystem; its sources are every .cpp in the folder
# and its subfolders (the folders of other libraries excepted), so adding a
# class needs no CMake edit. The library links to every existing library it
# may call by the layering table; a pp_* name in DEPS must be one of those
# (an unknown or forbidden one is a configure error). Other DEPS (imported
# targets, library paths) are linked as given.
function(pp_add_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  get_property(layers GLOBAL PROPERTY PP_LAYERS)
  if(NOT name IN_LIST layers)
    message(FATAL_ERROR "pp_add_library: ${name} is not in the layering table (cmake/Layers.cmake)")
  endif()
  get_property(dir GLOBAL PROPERTY PP_LAYER_DIR_${name})
  if(NOT A_DIR STREQUAL dir)
    message(FATAL_ERROR "pp_add_library: ${name} lives in src/${dir} by the layering table, not src/${A_DIR}")
  endif()
  get_property(calls GLOBAL PROPERTY PP_LAYER_CALLS_${name})
  set(deps)
  foreach(d IN LISTS A_DEPS)
    if(d MATCHES "^pp_")
      if(NOT d IN_LIST layers)
        message(FATAL_ERROR "pp_add_library(${name}): unknown library ${d}")
      elseif(NOT d IN_LIST calls)
        message(FATAL_ERROR "pp_add_library(${name}): ${d} is not a layer ${name} may call (cmake/Layers.cmake)")
      endif()
    else()
      list(APPEND deps ${d})
    endif()
  endforeach()

  pp_folder_sources("${PROJECT_SOURCE_DIR}/src" ${A_DIR} "${A_EXCLUDE}" srcs)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()   # subsystem not started yet
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  # Lower libraries are added first, so a callee without a target has no sources yet.
  foreach(c IN LISTS calls)
    if(TARGET ${c})
      list(APPEND deps ${c})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# pp_add_test(<name> DIR <folder under tests> DEPS <targets...> [SHARDS <n>]
#             [ALONE <label>=<filter>...])
# One test executable per subsystem folder; CTest runs it as one test so the
# process starts once. A long one runs as SHARDS tests (name/1 .. name/n),
# each a GoogleTest shard of the same executable, so CTest runs its parts in
# parallel: every test runs in exactly one of them. The tests a GoogleTest
# filter of ALONE names run as a CTest test of their own (name/<label>) and
# in no shard: one that needs minutes on a busy machine would hold its shard
# near the timeout. Such an entry fails when its filter matches no test.
# Tests run headless. The mirror folders of nested libraries
# (tests/data/widgets) form their own executables.
function(pp_add_test name)
  cmake_parse_arguments(A "" "DIR;SHARDS" "DEPS;ALONE" ${ARGN})
  pp_folder_sources("${PROJECT_SOURCE_DIR}/tests" ${A_DIR} "" srcs)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  set(main pp_test_main_core)
  foreach(dep IN LISTS A_DEPS)
    get_property(no_widgets GLOBAL PROPERTY PP_LAYER_NO_WIDGETS_${dep})
    if(NOT no_widgets)
      set(main pp_test_main)
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE ${A_DEPS} pp_test_support ${main} GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;LANG=C.UTF-8")
  set(alone)
  foreach(entry IN LISTS A_ALONE)
    if(NOT entry MATCHES "^([^=]+)=(.+)$")
      message(FATAL_ERROR "pp_add_test(${name} ALONE ${entry}): <label>=<filter> expected")
    endif()
    set(label ${CMAKE_MATCH_1})
    set(filter ${CMAKE_MATCH_2})
    add_test(NAME ${name}/${label} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter})
    # The longest tests start first on a fresh clone (no timings yet).
    set_tests_properties(${name}/${label} PROPERTIES ENVIRONMENT "${env}" COST 100 TIMEOUT 1200
      FAIL_REGULAR_EXPRESSION "\\[=+\\] 0 tests from")
    list(APPEND alone ${filter})
  endforeach()
  set(rest)
  if(alone)
    list(JOIN alone ":" rest)
    set(rest "--gtest_filter=-${rest}")
  endif()
  if(NOT A_SHARDS OR A_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${rest})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 1200
      FAIL_REGULAR_EXPRESSION "\\[=+\\] 0 tests from")
    return()
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    add_test(NAME ${name}/${n} COMMAND ${name} --gtest_brief=1 ${rest})
    # Without timings from an earlier run (a fresh clone) CTest starts the
    # tests of higher cost first: the longest executables have most shards.
    set_tests_properties(${name}/${n} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}"
      COST ${A_SHARDS}
      TIMEOUT 1200
      # A shard that ran nothing (a filter or a shard count gone wrong) fails.
      FAIL_REGULAR_EXPRESSION "\\[=+\\] 0 tests from")
  endforeach()
endfunction()
