# pp_add_library(<name> DIR <folder under src> [EXCLUDE <subfolders...>] [DEPS <targets...>])
# One static library per subsystem; its sources are every .cpp in the folder
# (and subfolders, except the excluded ones, which form their own library),
# so adding a class needs no CMake edit.
function(pp_add_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/${A_DIR}/*.cpp"
       "${PROJECT_SOURCE_DIR}/src/${A_DIR}/*.h")
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  foreach(x IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "/src/${A_DIR}/${x}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()   # subsystem not started yet
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  set(deps)
  foreach(d IN LISTS A_DEPS)
    # A subsystem library that has no sources yet is skipped; anything
    # else (imported targets, library paths, plain names) is linked.
    if(TARGET ${d} OR NOT d MATCHES "^pp_")
      list(APPEND deps ${d})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# pp_add_test(<name> DIR <folder under tests> DEPS <targets...>)
# One test executable per subsystem folder; CTest runs it as one test so the
# process starts once. Tests run headless.
function(pp_add_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/tests/${A_DIR}/*.cpp"
       "${PROJECT_SOURCE_DIR}/tests/${A_DIR}/*.h")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${A_DEPS} pp_test_support pp_test_main GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;LANG=C.UTF-8"
    TIMEOUT 1200)
endfunction()
