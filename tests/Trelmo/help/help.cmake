# The help tests' compiled help file, built by chmcmd (fp-utils) from the sources beside this file into a folder
# of the build.
find_program(CHMCMD chmcmd REQUIRED)
set(_help_out ${CMAKE_BINARY_DIR}/test-help)
file(MAKE_DIRECTORY ${_help_out}/src)
file(GLOB _help_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.hhp ${CMAKE_CURRENT_LIST_DIR}/*.htm
  ${CMAKE_CURRENT_LIST_DIR}/*.hhc ${CMAKE_CURRENT_LIST_DIR}/*.hhk ${CMAKE_CURRENT_LIST_DIR}/*.txt)
add_custom_command(OUTPUT ${_help_out}/TestHelp.chm
  COMMAND ${CMAKE_COMMAND} -E copy ${_help_sources} ${_help_out}/src
  COMMAND ${CHMCMD} --verbosity 0 --no-html-scan TestHelp.hhp
  COMMAND ${CMAKE_COMMAND} -E copy TestHelp.chm ${_help_out}/TestHelp.chm
  WORKING_DIRECTORY ${_help_out}/src
  DEPENDS ${_help_sources}
  COMMENT "Compiling the test help file")
add_custom_target(test_help_files DEPENDS ${_help_out}/TestHelp.chm)
add_dependencies(test_Trelmo test_help_files)
target_compile_definitions(test_Trelmo PRIVATE NUDO_TEST_HELP_DIR="${_help_out}")
