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
