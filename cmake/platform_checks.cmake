# Which system calls the POSIX build can use. Each one missing selects a portable path, and
# QUESTMOOR_PORTABLE forces every portable path, as a system without those calls would build.
include(CheckCXXSymbolExists)

set(questmoor_checks
  "ppoll|poll.h|the keyboard wait uses pselect, with the same signal mask"
  "fallocate|fcntl.h|a field span's blocks are taken by writing its current bytes back"
  "fdatasync|unistd.h|a save is synced with fsync"
  "posix_fadvise|fcntl.h|the read-back reads through a second descriptor opened for it"
  "O_CLOEXEC|fcntl.h|descriptors are marked close-on-exec with fcntl after the open"
  "F_FULLFSYNC|fcntl.h|(where it exists) the sync asks the drive to flush its own cache too")

foreach(entry IN LISTS questmoor_checks)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 symbol)
  list(GET parts 1 header)
  list(GET parts 2 fallback)
  string(TOUPPER "QUESTMOOR_HAVE_${symbol}" variable)
  check_cxx_symbol_exists(${symbol} ${header} ${variable})
  if(QUESTMOOR_PORTABLE)
    set(${variable} OFF)
  endif()
  if(${variable})
    message(STATUS "${symbol}: used")
  elseif(symbol STREQUAL "F_FULLFSYNC")
    message(STATUS "${symbol}: not there (only macOS has it)")
  else()
    message(STATUS "${symbol}: missing, so ${fallback}")
  endif()
  # 0 or 1, for #if in the POSIX files of the platform layer.
  if(${variable})
    set(${variable} 1)
  else()
    set(${variable} 0)
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/platform_features.h.in
               ${CMAKE_BINARY_DIR}/generated/platform_features.h @ONLY)
