#pragma once

// Bounded copying of narrow (Windows-1252) and wide (UTF-16) text. A target is a pointer and a
// size in characters: a negative size means unbounded, a size of 0 writes nothing. Null
// arguments never fault.

int StrLenA(const char* text); // characters before the terminator; 0 for null
int StrLenW(const char16_t* text);
int StrSizeA(const char* text); // bytes with the terminator; 0 for null
int StrSizeW(const char16_t* text);

// Copies at most size - 1 characters and terminates; a null source empties the target. False
// only for a null target.
bool StrCopyA(char* target, const char* source, int size);
bool StrCopyW(char16_t* target, const char16_t* source, int size);

// Appends as much of the source as fits with the terminator; nothing when fewer than two
// characters of room remain. False for a null target or source or a size of 0.
bool StrAppendA(char* target, const char* source, int size);
bool StrAppendW(char16_t* target, const char16_t* source, int size);

// Copies count characters of the source from start (a negative count, or one beyond the end,
// copies to the end) and terminates. A null source or a start outside 0..length empties the
// target and answers false. The target must hold the result.
bool StrCopyMidA(char* target, const char* source, int start, int count);
bool StrCopyLeftA(char* target, const char* source, int count);

// Zero-fills count characters; a negative count clears only the first character.
void StrClearA(char* target, int count);
void StrClearW(char16_t* target, int count);
void StrSetEmptyA(char* target);

// Joins the first text and the further texts up to a null one into the target, bounded as
// StrCopyA (a null first text is skipped). A null target only measures. Answers the number of
// characters written (or needed) including the terminator.
int StrJoinA(char* target, int size, const char* first, ...);
int StrJoinW(char16_t* target, int size, const char16_t* first, ...);
