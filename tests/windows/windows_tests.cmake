# The real .exe under wine: in a tmux pane, as a person would use it, beside the Linux program.
# Each case of the script is a ctest case of its own, as the Linux terminal tests are.
add_executable(file_rival ${CMAKE_CURRENT_LIST_DIR}/file_rival.cpp)
target_link_libraries(file_rival PRIVATE questmoor_build_flags)

set(file ${CMAKE_CURRENT_LIST_DIR}/terminal/windows_test.sh)
execute_process(COMMAND bash ${file} --list OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${file} --list failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
string(REPLACE "\n" ";" cases "${cases}")
foreach(case IN LISTS cases)
  add_test(NAME windows.${case} COMMAND bash ${file} --case ${case} $<TARGET_FILE:questmoor-edit>)
  set_tests_properties(windows.${case} PROPERTIES LABELS "terminal;windows" TIMEOUT 180
                       ENVIRONMENT "QUESTMOOR_FILE_RIVAL=$<TARGET_FILE:file_rival>")
endforeach()
