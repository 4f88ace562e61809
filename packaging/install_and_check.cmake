# Installs the build into ROOT/usr with cmake --install and checks the installed tree.
#   cmake -DBUILD_DIR=... -DROOT=... -DCHECK=check-installed-tree.sh -P install_and_check.cmake
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${ROOT}/usr
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${ROOT}/usr failed: ${status}")
endif()
execute_process(COMMAND ${CHECK} ${ROOT} /usr RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed tree in ${ROOT} fails its checks")
endif()
file(REMOVE_RECURSE ${ROOT})
