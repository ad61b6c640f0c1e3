// The archive streams open at this moment, for crash reports: every report
// carries them as its "Open files" section, one line "File 0x%x:0x%x" (file
// id, stream) per open handle, so that a failure while content is being
// read or written says which. Lock-free, since the report is written inside
// a signal handler.
#pragma once

#include <cstddef>
#include <cstdint>

// Slots for open handles; more are counted and reported as a number.
constexpr unsigned FILE_OPEN_LIST_SLOTS = 512;

// Records an open handle; returns its slot for FileOpenListRemove.
int FileOpenListAdd(uint32_t fileId, uint8_t stream);
void FileOpenListRemove(int slot);
// The section's text (at most capacity - 1 bytes and a terminator); the
// number of bytes written.
size_t FileOpenListWrite(char* buffer, size_t capacity);
