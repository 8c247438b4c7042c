#pragma once

// The program's folder and existence tests. Narrow paths are Windows-1252, wide ones UTF-16;
// both are converted to the file system's UTF-8.

// Writes the folder of the program file, without a trailing "/" unless it is the root, into the
// buffer (bounded copy, see StrCopyA) and answers the length of the text written; 0 when the
// program's path cannot be read or the buffer is null or of size 0.
int GetProgramFolderA(char* buffer, int size);

bool DirectoryExistsA(const char* path); // an existing directory
bool DirectoryExistsW(const char16_t* path);
bool FileExistsA(const char* path); // an existing file that is not a directory
bool FileExistsW(const char16_t* path);
