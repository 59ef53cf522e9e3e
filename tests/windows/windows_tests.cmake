# The real .exe under wine: in a tmux pane, as a person would use it, beside the Linux program.
# Each case of the script is a ctest case of its own, as the Linux terminal tests are.
add_executable(file_rival ${CMAKE_CURRENT_LIST_DIR}/file_rival.cpp)
target_link_libraries(file_rival PRIVATE questmoor_build_flags)

questmoor_script_tests(windows ${CMAKE_CURRENT_LIST_DIR}/terminal/windows_test.sh 180
                       "QUESTMOOR_FILE_RIVAL=$<TARGET_FILE:file_rival>")
