// The three standard descriptors, made safe before the program opens anything of its own.
#pragma once

namespace questmoor {

// A launcher or a cron job may start the program with standard input, output or error closed;
// the next open would then hand out that number, and the save file would be read as keys or get
// the screen written into it. Every one of descriptors 0, 1 and 2 that is closed is opened on
// /dev/null (input then reads as the end of the keys). Call first, before anything is opened.
void openClosedStandardDescriptors();

// A write past the file-size limit (ulimit -f) must fail with EFBIG, not kill the program halfway
// through a save.
void ignoreFileSizeSignal();

}  // namespace questmoor
