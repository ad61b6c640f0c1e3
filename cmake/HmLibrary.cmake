# Compiler settings shared by every target of the project.
add_library(hm_options INTERFACE)
target_include_directories(hm_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(hm_options INTERFACE
  -Wall -Wextra -Werror -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CONFIG:Debug>:-O1>)
target_compile_definitions(hm_options INTERFACE $<$<CONFIG:Debug>:HM_DEBUG=1>)
if(HM_SANITIZE)
  target_compile_options(hm_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(hm_options INTERFACE -fsanitize=address,undefined)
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
  foreach(dir ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(file ${found})
      if(file MATCHES "(Test|TestUtil)\\.cpp$")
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

  if(HM_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${A_TEST_DEPS}
      GTest::gmock GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun
      PROPERTIES ENVIRONMENT "HM_TEST_DATA=${PROJECT_SOURCE_DIR}")
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testrun)
  endif()
endfunction()
