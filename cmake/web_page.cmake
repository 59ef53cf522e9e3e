# The web page: the editor compiled to WebAssembly (questmoor-edit.wasm) and the script that runs
# it (questmoor-edit.js), and the one HTML file that holds both with the page's own script and
# style (questmoor-edit.html), which works opened from disk and loads nothing from the network.
# The wasm goes into the page as base64 text outside any script, which the page decodes and
# hands to the program as it starts (web/page/program_bytes.js): inside the script, as a data URL,
# it would be parsed as a string of JavaScript and fetched back from it, on the way to the first
# frame.
add_executable(questmoor-edit src/main.cpp)
target_link_options(questmoor-edit PRIVATE
  # The editor's blocking key wait and file calls yield to the browser (EM_ASYNC_JS).
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  # The page starts the editor itself, again after the goodbye ("Start again").
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8
  # The page has no file system of its own: its files come through the page's script
  # (web/page/).
  -sFILESYSTEM=0)
find_program(QUESTMOOR_PYTHON python3 REQUIRED)
set(page ${CMAKE_BINARY_DIR}/questmoor-edit.html)
# The page's script: the modules of web/page/, joined by make_page.py.
file(GLOB page_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*.js)
set(page_parts ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/page.css
  ${page_modules} ${CMAKE_SOURCE_DIR}/web/make_page.py)
add_custom_command(OUTPUT ${page}
  COMMAND ${QUESTMOOR_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_page.py --version ${PROJECT_VERSION}
          --program $<TARGET_FILE:questmoor-edit> --wasm $<TARGET_FILE_DIR:questmoor-edit>/questmoor-edit.wasm
          --out ${page}
  DEPENDS questmoor-edit ${page_parts} VERBATIM)
add_custom_target(web_page ALL DEPENDS ${page})
# The hosted form for a static https host (make_hosted.py): the same page with its manifest,
# its service worker and its icons, in the folder hosted/.
set(hosted ${CMAKE_BINARY_DIR}/hosted)
set(hosted_files ${hosted}/index.html ${hosted}/manifest.webmanifest ${hosted}/sw.js
  ${hosted}/icon-192.png ${hosted}/icon-512.png)
add_custom_command(OUTPUT ${hosted_files}
  COMMAND ${QUESTMOOR_PYTHON} ${CMAKE_SOURCE_DIR}/web/make_hosted.py --version ${PROJECT_VERSION}
          --program $<TARGET_FILE:questmoor-edit> --wasm $<TARGET_FILE_DIR:questmoor-edit>/questmoor-edit.wasm
          --out ${hosted}
  DEPENDS questmoor-edit ${page_parts} ${CMAKE_SOURCE_DIR}/web/make_hosted.py
          ${CMAKE_SOURCE_DIR}/web/make_icon.py ${CMAKE_SOURCE_DIR}/web/sw.js VERBATIM)
add_custom_target(web_hosted ALL DEPENDS ${hosted_files})
