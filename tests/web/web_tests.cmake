# The web page in Chromium, Firefox and WebKit beside the Linux program: each case of the web test
# scripts (tests/web/*_test.py, one a subject, on tests/web/page_harness.py) in each engine it
# applies to is a ctest case of its own, named web.ENGINE.CASE. The Linux program is the one of
# the test build (QUESTMOOR_LINUX_BINARY, which scripts/test --web builds where it is missing);
# Firefox's driver is npm's puppeteer-core, which scripts/test --web installs into
# tests/web/node_modules from tests/web/package-lock.json.
find_program(QUESTMOOR_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*_test.py)
# The harness and the engines' pages the scripts list their cases through.
file(GLOB web_harness CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*_page.py
     ${CMAKE_CURRENT_SOURCE_DIR}/web/page_harness.py ${CMAKE_CURRENT_SOURCE_DIR}/web/own_x_server.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_tests} ${web_harness})
if(NOT DEFINED QUESTMOOR_LINUX_BINARY)
  set(QUESTMOOR_LINUX_BINARY ${CMAKE_SOURCE_DIR}/build/test/questmoor-edit)
endif()
if(NOT DEFINED QUESTMOOR_NODE_MODULES)
  set(QUESTMOOR_NODE_MODULES ${CMAKE_CURRENT_SOURCE_DIR}/web/node_modules)
endif()
foreach(web_test IN LISTS web_tests)
  execute_process(COMMAND ${QUESTMOOR_SYSTEM_PYTHON} ${web_test} --list
                  OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${web_test} --list failed")
  endif()
  string(REPLACE "\n" ";" cases "${cases}")
  foreach(case IN LISTS cases)
    string(REGEX REPLACE "\\..*" "" engine "${case}")
    # A case name given twice (in two scripts) stops the configuration here: add_test refuses it.
    add_test(NAME web.${case}
             COMMAND ${QUESTMOOR_SYSTEM_PYTHON} ${web_test} --case ${case}
                     ${CMAKE_BINARY_DIR}/questmoor-edit.html ${QUESTMOOR_LINUX_BINARY})
    set_tests_properties(web.${case} PROPERTIES LABELS "web;web-${engine}" TIMEOUT 180 ENVIRONMENT
      "QUESTMOOR_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots;QUESTMOOR_ARTIFACTS=${CMAKE_BINARY_DIR}/saved/${engine};QUESTMOOR_NODE_MODULES=${QUESTMOOR_NODE_MODULES}")
  endforeach()
endforeach()
