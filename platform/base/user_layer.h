// The user's layer over the installed program folder, as the path functions
// of paths.h apply it (the rules are described there). Internal to the base.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace layer {

// GetAppPath() as a native folder (paths.cpp).
std::string InstalledFolder();
// The layer's folder (native, ending in "/") and the tests' override of it.
std::string UserFolder();
void SetUserFolder(const std::string& folder);
void SetWritesReachInstalled(bool on);

// A path below the program folder: the two folders (native, ending in "/")
// and the name relative to them ("/" separators, no "." or ".." parts; empty
// for the program folder itself).
struct Place {
    std::string installed;
    std::string user;
    std::string rel;
};

// Nullopt for a native path outside the program folder, or one inside the
// user's layer itself: those are taken as they stand.
std::optional<Place> Locate(const std::string& native);
// For a write to a native path inside the user's layer: makes the layer's
// folders above it that the installed folder has.
void MakeUserParents(const std::string& native);

// The existing entry for the name in the user's layer or, unless hidden
// there, in the installed folder; nullopt when neither has it.
std::optional<std::string> FindUser(const Place& p);
std::optional<std::string> FindInstalled(const Place& p);
bool Hidden(const Place& p);

// What a read of the name opens: the user's copy, else the installed file,
// else where a write would go.
std::string ReadPath(const Place& p);
// Where a write of the name goes (see SetWritesReachInstalledFolder). With
// makeFolders the layer's folders above it are made where the installed
// folder has them; with copyUp an installed file is copied there first.
std::string WritePath(const Place& p, bool makeFolders, bool copyUp);
bool WritesReachInstalled();

// Hides the installed entry of the name (and all below it) from now on.
bool Hide(const Place& p);
// Names of the folder's entries in either layer, the user's spelling first,
// without hidden ones or the layer's own files.
std::vector<std::string> List(const Place& p);

} // namespace layer
