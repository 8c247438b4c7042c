#pragma once

// Whole-file images: a file read into a heap block, or a heap buffer written to a file when the
// image is closed. Failures leave the system's error code as the thread's last error.
//
// Paths are narrow (Windows-1252) text, converted to the file system's UTF-8 on open.

#include "platform/files/posix_file.h"

#include <cstdint>

struct FileImage {
    char path[260]; // the path as given, cut to 259 characters
    platform::FileHandle handle;
    bool writeOnClose;   // the buffer is written to the file on close
    unsigned char* data; // contents or the buffer to write (heap); null when size is 0
    uint32_t size;       // the file's size, or the buffer's size for a write image
    uint32_t attributes; // platform::kFileAttribute* bits
    platform::FileTime creationTime;
    platform::FileTime lastWriteTime;
    platform::FileTime lastAccessTime;
    bool sizeOver4GB; // the file is 4 GiB or more (such files are refused)
};

// Reads `count` bytes of the file, or the whole file for count 0. An empty file succeeds with no
// data whatever the count. Null on failure: no such file, a read error, a file shorter than count
// (the last error is then 0), or a file of 4 GiB or more (EFBIG).
FileImage* OpenFileImage(const char* path, uint32_t count);

// File image modes.
constexpr int kFileImageOpenExisting = 0; // overwrite from the start, no truncation
constexpr int kFileImageCreateAlways = 1; // create or truncate

// An image with a zeroed buffer of `size` bytes that CloseFileImage writes to the file.
FileImage* CreateFileImage(const char* path, uint32_t size, int mode);

// Writes the buffer of a write image, closes the file and frees the image; *holder becomes null.
// False when the holder or image is null, or writing or closing failed (the last error tells
// why; it is 0 on success).
bool CloseFileImage(FileImage** holder);
