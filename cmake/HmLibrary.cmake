# Compiler settings shared by every target of the project.
add_library(hm_options INTERFACE)
target_include_directories(hm_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(hm_options INTERFACE
  -Wall -Wextra -Werror -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CONFIG:Debug>:-O1>)
target_compile_definitions(hm_options INTERFACE $<$<CONFIG:Debug>:HM_DEBUG=1>)
# Each test program links every library it needs, so their debug information
# is most of a build folder's size; compressed at link time it takes about a
# third of the disk, and debuggers and the sanitizers' stack traces read it as
# before. Only the link changes, so compiled objects stay in the cache.
target_link_options(hm_options INTERFACE -Wl,--compress-debug-sections=zlib)
if(HM_SANITIZE)
  target_compile_options(hm_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(hm_options INTERFACE -fsanitize=address,undefined)
endif()
if(HM_SANITIZE_THREAD)
  if(HM_SANITIZE)
    message(FATAL_ERROR "HM_SANITIZE_THREAD and HM_SANITIZE cannot be combined")
  endif()
  target_compile_options(hm_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(hm_options INTERFACE -fsanitize=thread)
endif()

if(HM_FUZZ)
  # Coverage feedback for libFuzzer in every library the targets link.
  target_compile_options(hm_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

set_property(GLOBAL PROPERTY HM_LIBRARIES "")

# hm_library(name DIRS folder... [DEPS lib...] [TEST_DEPS lib...])
function(hm_library name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(srcs)
  set(tests)
  set(utils)
  foreach(dir ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(file ${found})
      if(file MATCHES "TestUtil\\.cpp$")
        list(APPEND utils ${file})
      elseif(file MATCHES "Test\\.cpp$")
        list(APPEND tests ${file})
      else()
        list(APPEND srcs ${file})
      endif()
    endforeach()
  endforeach()

  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC hm_options ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE hm_options ${A_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY HM_LIBRARIES ${name})

  # The test utilities (<name>_testutil) serve this library's tests and the
  # tests of every library built on it, so a helper that several libraries'
  # tests need lives once, in the lowest library they all link.
  if(HM_TESTS)
    set(util_deps)
    foreach(dep ${A_DEPS})
      if(TARGET ${dep}_testutil)
        list(APPEND util_deps ${dep}_testutil)
      endif()
    endforeach()
    if(utils)
      add_library(${name}_testutil STATIC ${utils})
      target_link_libraries(${name}_testutil PUBLIC ${name} ${util_deps} ${A_TEST_DEPS} GTest::gmock GTest::gtest)
    else()
      add_library(${name}_testutil INTERFACE)
      target_link_libraries(${name}_testutil INTERFACE ${util_deps})
    endif()
  endif()

  if(HM_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name}_testutil ${name} ${A_TEST_DEPS}
      GTest::gmock GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun
      PROPERTIES ENVIRONMENT "HM_TEST_DATA=${PROJECT_SOURCE_DIR}")
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun)
  endif()
endfunction()
