// The desktop's handler of "zwlive://" links, per user: a desktop entry that
// starts the link helper, and the default for the scheme in mimeapps.list.
#pragma once

#include <string>

namespace skelder {

constexpr char kLinkEntryName[] = "skelder-link.desktop";

// The Exec line's program: as it stands when nothing in it needs quoting
// (the plainest openers read no quotes), else double-quoted with \ " ` $
// escaped; "%" doubled either way. Empty for a path no entry can carry.
std::string DesktopExecProgram(const std::string& path);
// The desktop entry that opens zwlive:// links with the helper.
std::string LinkDesktopEntry(const std::string& helperPath);
// mimeapps.list with the scheme's default set to the entry (set) or, when it
// names the entry, removed (!set); every other line kept as it was.
std::string MimeAppsWithLinkDefault(const std::string& existing, bool set);

// $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME (their defaults under
// $HOME); false when neither the variable nor $HOME gives a folder.
bool LinkRegistrationPaths(std::string& entryPath, std::string& mimeAppsPath);
// Writes both files; writing them again changes nothing.
bool RegisterLinkHandler(const std::string& helperPath);
bool UnregisterLinkHandler();

} // namespace skelder
