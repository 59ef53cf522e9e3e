# Building the web page with Debian's emscripten: its own CMake platform file, and the node
# modules its linker needs (acorn) found where Debian keeps them.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
