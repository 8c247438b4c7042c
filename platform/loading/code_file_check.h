#pragma once

// The one way the program and its plug-ins load a shared library or start a helper program of
// their own by path: only what no other user than root may change runs in the process. The file
// and every folder from the root down to it are checked on descriptors opened one below the
// other, so the path that is then loaded or run names what was checked for as long as it is
// loaded: nobody else may rename, replace or change any part of it. The same walk finds the
// program's private folders that others must not reach into (the print spool's).

#include <cstdint>
#include <string>

namespace platform {

enum class CodeFileCheck : uint8_t {
    kOk = 0,
    // Another user than root may change the file, its folder or a folder above it, or the file or
    // its folder is reached through a link.
    kUnsafe = 1,
    // No regular file there, or the path is not absolute.
    kMissing = 2,
};

// What makes a folder on a walk unsafe, and which folder it is (the first one found).
enum class FolderFault : uint8_t {
    kNone = 0,
    kLink = 1,     // a link stands where a folder is taken as named
    kOwner = 2,    // it belongs to another user than root and this user
    kWritable = 3, // another user may write it: others, or a group that is not the user's own
};
struct UnsafeFolder {
    std::string Path; // without links; empty while no folder broke its rule
    FolderFault Fault = FolderFault::kNone;
};

// Whether the group is the user's own private group: the group of the user's name, with the user
// its only member (no other account has it, as its own group or as a member). What only that
// group may write, only the user may, as for the user's own folders under umask 002.
bool IsUsersPrivateGroup(unsigned groupId);

// A walk from the root down a path on descriptors opened one below the other, each folder
// checked on its own descriptor as it is reached: what the walk went through cannot be changed
// or swapped by another user than root, so its path (without links) names what was checked.
class FolderWalk {
public:
    enum class Rule : uint8_t {
        // A folder above: owned by root or this user and written by no one else, unless sticky (as
        // /tmp), where others may not move what is ours. The user's own private group counts as
        // the user.
        kAbove,
        // A folder of our own: owned by root or this user and written by no one else.
        kOwn,
    };

    FolderWalk() = default;
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Each step answers kOk while every folder walked kept its rule, kUnsafe once one did not (the
    // walk goes on, so that a missing folder further down is told), kMissing when the walk ended.

    // Walks from the root to the folder at the absolute path, its links resolved first; every
    // folder on the way is checked as kAbove, the last one by the rule given.
    CodeFileCheck Resolved(const std::string& path, Rule last);
    // Resolved(path, kAbove); a last folder that is missing is made first (mode 0700) when the
    // folder it goes in passed (taken as named, a link there is kUnsafe).
    CodeFileCheck ResolvedOrMade(const std::string& path);
    // One step down to the folder of the name, taken as named: a link there is kUnsafe and never
    // followed; a missing folder is made first (mode 0700) when asked and the walk is safe so far.
    CodeFileCheck Down(const std::string& name, Rule rule, bool create = false);
    // The folders walked so far, without links ("" at the root); empty once the walk ended.
    const std::string& Path() const { return path_; }
    // The last folder reached (a path descriptor), -1 before the walk and once it failed.
    int Descriptor() const { return fd_; }
    // The first folder walked that did not keep its rule, and why.
    const UnsafeFolder& Unsafe() const { return fault_; }

private:
    CodeFileCheck Fail(CodeFileCheck result);

    // Notes the folder at the path as the first one that broke its rule, when none did before.
    void Broken(const std::string& path, FolderFault fault);

    int fd_ = -1;
    std::string path_;
    bool unsafe_ = false; // a folder walked did not keep its rule
    UnsafeFolder fault_;
};

// Checks the file at the absolute path: it is a regular file, not a link, that only root or
// this user owns and may write; its folder is no link and only root or this user owns and may
// write it; each folder above (links in them resolved first) is owned by root or this user and
// written by no one else, unless sticky (as /tmp), where others may not move what is ours. On
// kOk, checkedPath holds the path without links that was checked, the one to load or run.
CodeFileCheck CheckCodeFile(const char* path, std::string& checkedPath);

// Loads the shared library at the absolute path with the dlopen flags when CheckCodeFile allows
// it; nullptr otherwise, with the check's answer in result when asked (kMissing also for a file
// the loader refuses).
void* LoadCheckedLibrary(const char* path, int flags, CodeFileCheck* result = nullptr);

} // namespace platform
