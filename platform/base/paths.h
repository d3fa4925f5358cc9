// Paths as the client writes them (UTF-16, "\" separators, any letter case)
// mapped onto the Linux file system.
//
// The program folder is read-only to the programs: what they write under it
// goes to the user's layer, a folder of the user's laid over the installed
// one ($OSTREL_DATA_DIR when set, else $XDG_DATA_HOME/ostrel, else
// ~/.local/share/ostrel). Every function here applies it to paths below
// GetAppPath(), client or native: a read finds the user's copy first and the
// installed file otherwise; a write, rename or new folder lands in the layer;
// a listing shows both, the user's entry where both have one; a delete
// removes the user's copy and hides the installed one from then on (and a
// folder made again under a deleted name shows only what is made there).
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

// The user's layer (native, ending in "/"). Tests point it elsewhere; an
// empty folder restores the environment's.
std::string UserLayerFolder();
void SetUserLayerOverride(const std::string& folder);

// The native (UTF-8) path for a client path, to read: "\" becomes "/", and
// each component that does not exist as written is matched against its
// folder without regard to letter case, as Windows does. Components that
// match nothing are kept as written, so the result also names files to
// create (in the user's layer, for the program folder).
std::string NativePath(const CString& path);
std::string NativePath(const std::u16string& path);
// The native path to create or replace a file by raw calls (open, fopen,
// rename), with the layer's folders above it made.
std::string NativeWritePath(const CString& path);
// The same for a file changed in place (appended to, opened read-write): an
// installed copy is copied into the layer first.
std::string NativeModifyPath(const CString& path);
// Programs and libraries run from the installed folder only.
std::string NativeProgramPath(const CString& path);
// The layer's own counterpart of a folder under the program folder, for code
// that works inside one real folder by raw calls (the download engine's
// staged installs); other paths unchanged. Under SetWritesReachInstalledFolder
// the folder itself.
CString UserLayerPath(const CString& path);
// Its inverse: the program-folder name of a path inside the user's layer, so
// that a read of it sees what the programs see (the installed file where the
// user has no copy); other paths unchanged.
CString ProgramFolderView(const CString& path);

// The installed folder may be changed in place: the user may write it, and no
// package manager keeps it (a package ships the file "packaged" there).
bool ProgramsUpdatableInPlace();
// For the updater where ProgramsUpdatableInPlace: a write goes to the file
// the programs read, the user's copy when there is one, else the installed
// file; a delete removes both.
void SetWritesReachInstalledFolder(bool on);
// The user's copy of a file below the program folder goes, so that the
// installed file shows again (the updater's install replaces installed files).
BOOL DropUserCopy(const CString& path);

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

// Whole-file helpers (native paths; the layer applies); the write goes to a
// temporary in the same folder first and is renamed into place, so readers
// never see a half-written file.
bool ReadFileBytes(const std::string& nativePath, std::string& bytes);
bool WriteFileAtomic(const std::string& nativePath, const std::string& bytes);
