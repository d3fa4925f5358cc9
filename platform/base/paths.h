// Paths as the client writes them (UTF-16, "\" separators, any letter case)
// mapped onto the Linux file system.
#pragma once

#include "cstring.h"

#include <string>
#include <vector>

// The folder of the running executable, ending in "/". Every file of the
// program folder is GetAppPath() + relative name.
CString GetAppPath();
// Tests and tools point the program folder elsewhere; an empty path restores
// the executable's folder. A trailing "/" is added when missing.
void SetAppPathOverride(const CString& folder);

// The native (UTF-8) path for a client path: "\" becomes "/", and each
// component that does not exist as written is matched against its folder
// without regard to letter case, as Windows does. Components that match
// nothing are kept as written, so the result also names files to create.
std::string NativePath(const CString& path);
std::string NativePath(const std::u16string& path);

bool FileExists(const CString& path);      // a regular file (symbolic links followed)
bool DirectoryExists(const CString& path); // a folder (symbolic links followed)
// Creates one folder; TRUE when it exists afterwards.
BOOL CreateDirectoryPath(const CString& path);
// Creates a folder and every missing parent.
BOOL CreateDirectoryTree(const CString& path);
BOOL DeleteFilePath(const CString& path);
// Renames, replacing an existing target (atomic on one file system).
BOOL MoveFileReplace(const CString& from, const CString& to);
// Deletes a folder and everything below it. A symbolic link is removed as a
// link; what it points to is never touched.
BOOL DeleteTree(const CString& path);

// Names (not paths) of the entries of a folder, "." and ".." left out.
std::vector<CString> ListDirectory(const CString& path);

// Whole-file helpers; the write goes to a temporary in the same folder first
// and is renamed into place, so readers never see a half-written file.
bool ReadFileBytes(const std::string& nativePath, std::string& bytes);
bool WriteFileAtomic(const std::string& nativePath, const std::string& bytes);
