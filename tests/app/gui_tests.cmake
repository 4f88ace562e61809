# add_gui_test(NAME COMMAND command... [ENVIRONMENT var=value...] [LABELS label...])
# A test of the window: Qt's offscreen platform, a private runtime directory of its own (mode
# 0700, else Qt warns) that also holds its settings (the remembered zoom), the label "gui", and a skipped case counted as a failure, since in CI every
# case must run. QtTest reports a skip as "SKIP   :" and GoogleTest as "[  SKIPPED ]".
include_guard(GLOBAL)

function(add_gui_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;ENVIRONMENT;LABELS")
  set(runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/runtime/${name})
  file(MAKE_DIRECTORY ${runtime_dir})
  file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${runtime_dir};XDG_CONFIG_HOME=${runtime_dir}/config;${arg_ENVIRONMENT}"
    LABELS "gui;${arg_LABELS}"
    FAIL_REGULAR_EXPRESSION "SKIP +:|\\[  SKIPPED \\]")
endfunction()
