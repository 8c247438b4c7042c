/*
 * Loads a file into a heap block, or prepares a heap buffer that reaches its file only at close.
 * Both ways in build a FileImage step by step and send a failed step to Fail, which releases the
 * half-made image through CloseFileImage. Errors travel in the thread's last error, so the order
 * of clearing, setting and restoring it matters. Each image handed out must go to CloseFileImage
 * once, as only that call writes, closes and frees.
 */
#include "foundation/system/file_image.h"

#include "foundation/containers/memory.h"
#include "foundation/system/last_error_stack.h"
#include "platform/files/native_path.h"

#include <cerrno>
#include <cstring>

namespace {

FileImage* NewImage(const char* path) {
    auto* image = static_cast<FileImage*>(MemAlloc(sizeof(FileImage)));
    if (!image)
        return nullptr;
    // Copies at most 259 characters and adds no terminator to a longer path; the closing zero is
    // the one the zeroed block already holds.
    std::strncpy(image->path, path, sizeof(image->path) - 1);
    // Set before a later step can fail, because CloseFileImage closes any handle that differs from
    // this value.
    image->handle = platform::kInvalidFileHandle;
    return image;
}

bool TakeStatus(FileImage* image, bool refuseOver4GB) {
    platform::FileStatus status;
    if (!platform::QueryFileStatus(image->handle, image->path, status))
        return false;
    image->attributes = status.attributes;
    image->creationTime = status.creationTime;
    image->lastWriteTime = status.lastWriteTime;
    image->lastAccessTime = status.lastAccessTime;
    // A size of 0x100000005 shifts to 1 and sets the flag; 0xFFFFFFFF shifts to 0.
    image->sizeOver4GB = (status.size >> 32) != 0;
    if (refuseOver4GB) {
        if (image->sizeOver4GB) {
            SetLastErrorCode(EFBIG);
            return false;
        }
        // Taken for read images only; a write image keeps the buffer size its creator set.
        image->size = static_cast<uint32_t>(status.size);
    }
    return true;
}

// Frees a half-made image, keeping the error of the step that failed. A write image that failed
// to open fully writes nothing: its zeroed buffer must not land on an existing file.
FileImage* Fail(FileImage* image) {
    image->writeOnClose = false;
    // CloseFileImage sets the last error to its own result, 0 on success, so the cause of the
    // failure is saved around it.
    PushLastError();
    CloseFileImage(&image);
    PopLastError();
    return nullptr;
}

} // namespace

FileImage* OpenFileImage(const char* path, uint32_t count) {
    if (!path)
        return nullptr;
    FileImage* image = NewImage(path);
    if (!image)
        return nullptr;
    ClearLastError();
    image->handle = platform::OpenFileForReading(platform::NativePathFromAnsi(path).c_str());
    if (image->handle == platform::kInvalidFileHandle || !TakeStatus(image, true))
        return Fail(image);
    // Returns before count is looked at, so data stays null here.
    if (image->size == 0)
        return image;
    // A count of 100 on a 40-byte file reads 40 bytes and fails below. With a smaller count, size
    // still gives the whole file's length while data holds count bytes.
    uint32_t wanted = count ? count : image->size;
    image->data = static_cast<unsigned char*>(MemAlloc(wanted));
    if (!image->data) {
        SetLastErrorCode(ENOMEM);
        return Fail(image);
    }
    size_t done = 0;
    if (!platform::ReadFromFile(image->handle, image->data, wanted, done) || done < wanted)
        return Fail(image);
    return image;
}

FileImage* CreateFileImage(const char* path, uint32_t size, int mode) {
    if (!path)
        return nullptr;
    if (mode != kFileImageOpenExisting && mode != kFileImageCreateAlways) {
        SetLastErrorCode(EINVAL);
        return nullptr;
    }
    FileImage* image = NewImage(path);
    if (!image)
        return nullptr;
    ClearLastError();
    image->size = size;
    image->writeOnClose = true;
    // The buffer comes first, so that a refused allocation never truncates the file.
    if (size) {
        image->data = static_cast<unsigned char*>(MemAlloc(size));
        if (!image->data) {
            SetLastErrorCode(ENOMEM);
            return Fail(image);
        }
    }
    image->handle = platform::OpenFileForWriting(platform::NativePathFromAnsi(path).c_str(),
                                                 mode == kFileImageCreateAlways);
    if (image->handle == platform::kInvalidFileHandle)
        return Fail(image);
    if (!TakeStatus(image, false))
        return Fail(image);
    return image;
}

bool CloseFileImage(FileImage** holder) {
    if (!holder || !*holder)
        return false;
    FileImage* image = *holder;
    int32_t error = 0;
    // The first error wins: a failed write is reported even if closing fails too, and clean-up
    // goes on either way.
    if (image->writeOnClose && image->data && image->size &&
        image->handle != platform::kInvalidFileHandle &&
        !platform::WriteFileStart(image->handle, image->data, image->size))
        error = GetLastErrorCode();
    MemFreeT(image->data);
    if (image->handle != platform::kInvalidFileHandle && !platform::CloseFile(image->handle) &&
        error == 0)
        error = GetLastErrorCode();
    MemFreeT(image);
    *holder = nullptr;
    SetLastErrorCode(error);
    return error == 0;
}
