# The constant tables' content: each Content/Tables/<name>.csv becomes
# <name>.cpp in the build folder, compiled into hm_game_const.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB hm_const_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Content/Tables/*.csv)
set(hm_const_out ${CMAKE_BINARY_DIR}/generated/ConstTables)
file(MAKE_DIRECTORY ${hm_const_out})
set(hm_const_sources)
foreach(table ${hm_const_tables})
  get_filename_component(name ${table} NAME_WE)
  add_custom_command(OUTPUT ${hm_const_out}/${name}.cpp
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/Tools/GenConstTables.py ${table} ${hm_const_out}/${name}.cpp
    DEPENDS ${table} ${PROJECT_SOURCE_DIR}/Tools/GenConstTables.py
    COMMENT "Generating constant table ${name}"
    VERBATIM)
  list(APPEND hm_const_sources ${hm_const_out}/${name}.cpp)
endforeach()
target_sources(hm_game_const PRIVATE ${hm_const_sources})

if(HM_TESTS)
  # Replaced content is checked as it is turned into code: a table with the
  # wrong row count or a malformed cell stops the build with a message.
  foreach(case "ConstTableShort|2 rows instead of 48" "ConstTableBadCell|not an integer: 'green'")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 bad)
    list(GET parts 1 message)
    add_test(NAME GenConstTablesRefuses${bad}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/Tools/GenConstTables.py
              ${PROJECT_SOURCE_DIR}/Tools/TestData/${bad}.csv ${CMAKE_BINARY_DIR}/${bad}.cpp)
    set_tests_properties(GenConstTablesRefuses${bad} PROPERTIES PASS_REGULAR_EXPRESSION "${message}")
  endforeach()
endif()
