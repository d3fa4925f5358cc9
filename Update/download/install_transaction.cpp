/*
 * Moves a staged tree over a target folder by renames, with a journal on disk from which a later
 * process can undo or finish the work. An install takes the lock, recovers what an earlier run
 * left, plans by walking the staging tree, writes the journal, makes backups, renames, and writes
 * the commit mark. While that mark is missing, recovery plays the journal backwards; once it is
 * there, recovery only raises the installed version and tidies up. Journal, backups, mark and lock
 * sit at the top of the staging folder.
 */
#include "install_transaction.h"

#include "paths.h"
#include "textconv.h"
#include "write_all.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The install's own entries at the top of the staging folder.
constexpr const char* kJournal = "$Journal$";
// The ".new" names are where WriteDurably fills a file before its rename. Recovery looks only at
// the final names, so a half-written journal or mark counts as absent.
constexpr const char* kJournalNew = "$Journal.new$";
constexpr const char* kCommit = "$Commit$";
constexpr const char* kCommitNew = "$Commit.new$";
// Backups lie flat in here, named by their number, so a file deep in the tree needs no subfolders.
constexpr const char* kBackups = "$Old$";
constexpr const char* kLock = "$Lock$";
// ReadJournal demands exactly this first line, so a journal in another layout is refused instead
// of misread.
constexpr const char* kJournalHeader = "ostrel-install 1";
// The installed version, at the top of the target folder.
constexpr const char* kInstalledVersion = "$Installed$";
constexpr const char* kInstalledVersionNew = "$Installed.new$";

std::function<void(int)> g_renameHook;

// The size check keeps a lone "$" from serving as both its own opening and closing sign.
bool IsOwnEntry(const std::string& name) { return name.size() >= 2 && name.front() == '$' && name.back() == '$'; }

// lstat does not follow links, so a link that points nowhere still counts as present.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Callers pass a path with a "/" in it; without one, rfind gives npos and the whole path comes
// back.
std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Flushing a file does not flush the folder entry that names it, so a rename can be lost in a
// power cut until its folder is synced too.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Counts the renames of one install or recovery. It is handed on by reference, so WriteDurably and
// its caller share one count. RollBack calls ::rename itself and is not counted.
class Renamer {
public:
    bool operator()(const std::string& from, const std::string& to)
    {
        if (g_renameHook)
            g_renameHook(++m_count);
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

private:
    int m_count = 0;
};

// Written, flushed to the disk and renamed into place, so it is there whole or not at all.
bool WriteDurably(const std::string& temp, const std::string& path, const std::string& bytes, Renamer& rename)
{
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The bytes must be on the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close stands first so that it also runs when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || !rename(temp, path)) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(Parent(path));
    return true;
}

// A copy of an old file that cannot get a second name.
bool CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::string piece(65536, '\0');
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and leaves ok true; a negative result here is a real error,
        // as EINTR was retried above.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!(ok = WriteAll(out, piece.data(), static_cast<size_t>(n))))
            break;
    }
    ::close(in);
    // fsync and close stand first in these lines so that both run after a failed copy too.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    // RollBack takes the mere existence of a backup as proof that it is usable, so a partial copy
    // must not stay.
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// One change to the target, as the journal lists it. Paths are relative to
// the staging and the target folder.
struct Change {
    bool folder = false;
    std::string path;
    bool create = false;  // a folder made by the install
    // Counted from 0 and used as the file name in the backup folder; -1 when no regular file or
    // link is replaced.
    int backup = -1;      // the replaced file's backup number
    // Relative to the target folder; empty when nothing had to be moved away.
    std::string aside;    // where what was in the way went
};

// The header, the version the install brings, then a line per change.
std::string JournalText(DWORD versionFloor, const std::vector<Change>& changes)
{
    // A replaced "Item/a.png" with backup 3 becomes F, 0, 3, Item/a.png and an empty last field,
    // divided by tabs. The last tab is written even then, as ReadJournal insists on five fields.
    std::string text = std::string(kJournalHeader) + "\n" + std::to_string(versionFloor) + "\n";
    for (const Change& c : changes)
        text += std::string(c.folder ? "D" : "F") + "\t" + (c.create ? "1" : "0") + "\t" + std::to_string(c.backup) +
                "\t" + c.path + "\t" + c.aside + "\n";
    return text;
}

// On false, changes may already hold the lines read before the bad one, so the caller must not act
// on them.
bool ReadJournal(const std::string& path, DWORD& versionFloor, std::vector<Change>& changes)
{
    std::string text;
    if (!ReadFileBytes(path, text))
        return false;
    std::istringstream in(text);
    std::string line;
    // Only digits pass, because strtoul would accept a sign or leading blanks and turn other text
    // into 0.
    if (!std::getline(in, line) || line != kJournalHeader || !std::getline(in, line) || line.empty() ||
        line.find_first_not_of("0123456789") != std::string::npos)
        return false;
    versionFloor = static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10));
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        // Splitting by hand keeps an empty last field: a line ending in a tab still gives five
        // fields, where getline on a stream would drop the fifth.
        for (size_t at = 0;;) {
            size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (fields.size() != 5 || (fields[0] != "D" && fields[0] != "F") || fields[3].empty())
            return false;
        Change c;
        c.folder = fields[0] == "D";
        c.create = fields[1] == "1";
        c.backup = std::atoi(fields[2].c_str());
        c.path = fields[3];
        c.aside = fields[4];
        changes.push_back(c);
    }
    return true;
}

// The first free "Temp/<name>N" beside path, relative like it.
bool FreeAsideName(const std::string& target, const std::string& path, const std::set<std::string>& taken,
                   std::string& aside)
{
    // "Item/a" is tried as "Item/Temp/a0", then "Item/Temp/a1", up to 9; a path without a "/"
    // starts at "Temp/".
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (int n = 0; n < 10; ++n) {
        std::string candidate = folder + "Temp/" + name + std::to_string(n);
        // Planning renames nothing, so names already promised to earlier changes are not on the
        // disk yet and have to be looked up in taken.
        if (!taken.count(candidate) && !Exists(target + "/" + candidate)) {
            aside = candidate;
            return true;
        }
    }
    return false;
}

// Lists the changes by reading both trees and altering neither. A folder is listed before its
// contents: the install then creates it in time, and RollBack, going backwards, has emptied it
// when it calls rmdir.
class Planner {
public:
    Planner(std::string staging, std::string target) : m_staging(std::move(staging)), m_target(std::move(target)) {}

    bool Walk(const std::string& relative)
    {
        DIR* dir = ::opendir((m_staging + (relative.empty() ? "" : "/" + relative)).c_str());
        if (!dir)
            return false;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            // "$...$" entries are skipped only at the top of the staging folder; deeper down such
            // a name is planned like another.
            if (name == "." || name == ".." || (relative.empty() && IsOwnEntry(name)))
                continue;
            // The journal is a line per change.
            if (name.find_first_of("\t\n\r") != std::string::npos) {
                ::closedir(dir);
                return false;
            }
            names.push_back(name);
        }
        ::closedir(dir);
        // The names were gathered and the folder closed first, so the recursion does not keep one
        // open handle per level.
        for (const std::string& name : names) {
            std::string path = relative.empty() ? name : relative + "/" + name;
            struct stat staged;
            // lstat makes a staged link to a folder count as a file: the link itself is moved, and
            // what it points at is not walked.
            if (::lstat((m_staging + "/" + path).c_str(), &staged) != 0)
                return false;
            if (S_ISDIR(staged.st_mode)) {
                if (!PlanFolder(path) || !Walk(path))
                    return false;
            } else if (!PlanFile(path)) {
                return false;
            }
        }
        return true;
    }

    std::vector<Change> changes;
    int backups = 0;

private:
    bool PlanFolder(const std::string& path)
    {
        Change c;
        c.folder = true;
        c.path = path;
        struct stat st;
        // stat follows links, so a target link that leads to a folder is kept and used as that
        // folder.
        bool present = ::stat((m_target + "/" + path).c_str(), &st) == 0;
        if (present && S_ISDIR(st.st_mode))
            return Add(c);
        if (present && !Aside(c))
            return false;
        c.create = true;
        return Add(c);
    }

    bool PlanFile(const std::string& path)
    {
        Change c;
        c.path = path;
        struct stat st;
        // lstat looks at the link itself here, as the rename will replace the link and not what it
        // points at. A rename cannot put a file over a folder, so a folder goes aside instead of
        // getting a backup.
        if (::lstat((m_target + "/" + path).c_str(), &st) == 0) {
            if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
                c.backup = backups++;
            else if (!Aside(c))
                return false;
        }
        return Add(c);
    }

    // What is in the way goes to "Temp" beside it, a folder the install may make first.
    bool Aside(Change& c)
    {
        if (!FreeAsideName(m_target, c.path, m_asides, c.aside))
            return false;
        m_asides.insert(c.aside);
        std::string temp = Parent(c.aside);
        struct stat st;
        // The caller adds c only after this returns, so "Temp" is listed first and exists when
        // something is renamed into it. m_made keeps it from being listed twice while it is only
        // planned.
        if (!m_made.count(temp) && ::stat((m_target + "/" + temp).c_str(), &st) != 0) {
            Change folder;
            folder.folder = true;
            folder.create = true;
            folder.path = temp;
            Add(folder);
        }
        return true;
    }

    // Returns true in every case, so the planning methods can end with it.
    bool Add(const Change& c)
    {
        if (c.folder && c.create)
            m_made.insert(c.path);
        changes.push_back(c);
        return true;
    }

    std::string m_staging, m_target;
    std::set<std::string> m_asides, m_made;
};

// The new file's permissions: those of the file it replaces without exec
// bits, made writable for its owner; exec bits only when the staged copy has
// them.
void SetNewFileMode(const std::string& staged, const std::string& destination)
{
    // Must run while the old file is still at destination, since its mode is read from there. With
    // no regular file there, the staged copy's own mode stays the base.
    struct stat st;
    if (::stat(staged.c_str(), &st) != 0)
        return;
    bool runs = (st.st_mode & 0111) != 0;
    mode_t mode = st.st_mode & 0777;
    struct stat old;
    // An old mode of 0755 gives 0644, and 0444 gives 0644 as well, through the added owner write
    // bit.
    if (::lstat(destination.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        mode = (old.st_mode & 0666) | S_IWUSR;
    // Exec is granted where read is: 0644 has the read bits 0444, shifted to 0111, which makes
    // 0755; 0640 makes 0750.
    if (runs)
        mode |= (mode & 0444) >> 2;
    ::chmod(staged.c_str(), mode);
}

// Puts the old state back, newest change first. Every step looks at what is
// there, so it can run again after a kill in the middle.
void RollBack(const std::string& staging, const std::string& target, const std::vector<Change>& changes)
{
    // Backwards, a file in "Temp" returns to its place before the "Temp" made for it is removed.
    // rmdir refuses a folder that is not empty, so one holding other files stays.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const Change& c = *it;
        std::string dest = target + "/" + c.path;
        if (c.folder) {
            if (c.create)
                ::rmdir(dest.c_str());
        } else {
            std::string staged = staging + "/" + c.path;
            std::string backup = staging + "/" + kBackups + "/" + std::to_string(c.backup);
            // If the new file never reached dest, a linked backup and dest are the same file;
            // rename then does nothing, and the spare name goes with the backup folder.
            if (c.backup >= 0 && Exists(backup)) {
                // The new file back to staging first; then the old one over it.
                if (!Exists(staged))
                    ::link(dest.c_str(), staged.c_str());
                ::rename(backup.c_str(), dest.c_str());
            } else if (c.backup < 0 && !Exists(staged) && Exists(dest)) {
                ::rename(dest.c_str(), staged.c_str());
            }
        }
        // Only into a free place: by now the new file is back in staging or the new folder has
        // been removed.
        if (!c.aside.empty() && Exists(target + "/" + c.aside) && !Exists(dest))
            ::rename((target + "/" + c.aside).c_str(), dest.c_str());
    }
    for (const Change& c : changes)
        SyncFolder(Parent(target + "/" + c.path));
}

void ForgetInstall(const std::string& staging, bool committed)
{
    // A committed install loses its journal last, so that a kill here never
    // leads to a roll-back without backups.
    if (!committed)
        ::unlink((staging + "/" + kJournal).c_str());
    // The commit mark is removed after the journal below, since a committed journal found without
    // its mark would be rolled back.
    DeleteTree(CString(Utf8ToWide(staging + "/" + kBackups)));
    if (committed)
        ::unlink((staging + "/" + kJournal).c_str());
    ::unlink((staging + "/" + kCommit).c_str());
    SyncFolder(staging);
}

// Taken for the whole install and for a recovery; released with the process.
class StagingLock {
public:
    // With wait it blocks until the holder is done; without, it gives up at once and Held is
    // false. O_CLOEXEC keeps a program started meanwhile from inheriting the lock.
    StagingLock(const std::string& staging, bool wait)
    {
        m_fd = ::open((staging + "/" + kLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~StagingLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A missing file reads as 0, the same as no version; strtoul stops at the newline
// RaiseInstalledVersion writes.
DWORD ReadInstalledVersion(const std::string& target)
{
    std::string text;
    if (!ReadFileBytes(target + "/" + kInstalledVersion, text))
        return 0;
    return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
}

// Part of the commit: a committed install that was cut before this is finished with it.
void RaiseInstalledVersion(const std::string& target, DWORD versionFloor, Renamer& rename)
{
    // The version never goes down, and a floor of 0 never writes the file.
    if (versionFloor <= ReadInstalledVersion(target))
        return;
    WriteDurably(target + "/" + kInstalledVersionNew, target + "/" + kInstalledVersion,
                 std::to_string(versionFloor) + "\n", rename);
}

// The caller must hold the StagingLock. The journal alone tells that an install was cut; FALSE
// leaves everything in place.
BOOL RecoverLocked(const std::string& staging, const std::string& target)
{
    if (!Exists(staging + "/" + kJournal))
        return TRUE;
    DWORD versionFloor = 0;
    std::vector<Change> changes;
    if (!ReadJournal(staging + "/" + kJournal, versionFloor, changes))
        return FALSE; // never guess what a damaged journal meant
    bool committed = Exists(staging + "/" + kCommit);
    Renamer rename;
    if (committed)
        RaiseInstalledVersion(target, versionFloor, rename);
    else
        RollBack(staging, target, changes);
    ForgetInstall(staging, committed);
    return TRUE;
}

// Callers append "/" themselves, so trailing ones are dropped; the size check keeps the root "/"
// from becoming empty.
std::string Native(const CString& path)
{
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return native;
}

} // namespace

// Stands outside the transaction, with no journal and no lock. A number is found by trying the
// move itself, and aside is written only after one has worked.
BOOL MoveAsideFile(const CString& folder, const CString& name, CString* aside)
{
    CString temp = folder + u"Temp";
    if (!DirectoryExists(temp) && !CreateDirectoryPath(temp))
        return FALSE;
    for (int n = 0; n < 10; ++n) {
        CString target = temp + u"/" + name + CString(FormatText(u"%d", n));
        if (MoveFileReplace(folder + name, target)) {
            if (aside)
                *aside = target;
            return TRUE;
        }
    }
    return FALSE;
}

// The hook is shared by every later install and recovery in the process; an empty function
// switches it off.
void SetInstallRenameHook(std::function<void(int)> hook)
{
    g_renameHook = std::move(hook);
}

DWORD InstalledVersion(const CString& folder)
{
    return ReadInstalledVersion(Native(folder));
}

BOOL InstallStagedTree(const CString& stagingFolder, const CString& targetFolder, DWORD versionFloor)
{
    const std::string staging = Native(stagingFolder);
    const std::string target = Native(targetFolder);
    StagingLock lock(staging, true);
    // The unlink that follows removes a mark left without a journal; otherwise the new journal
    // would count as committed from the start.
    if (!lock.Held() || !RecoverLocked(staging, target))
        return FALSE;
    ::unlink((staging + "/" + kCommit).c_str());
    Planner plan(staging, target);
    if (!plan.Walk(""))
        return FALSE;
    const std::vector<Change>& changes = plan.changes;

    Renamer rename;
    // The journal has to be on the disk before the first change to the target, as recovery knows
    // of nothing else to undo.
    if (!WriteDurably(staging + "/" + kJournalNew, staging + "/" + kJournal, JournalText(versionFloor, changes),
                      rename))
        return FALSE;
    bool ok = true;
    // Second names for the files to be replaced; the target is not touched yet.
    if (plan.backups > 0) {
        std::string backups = staging + "/" + kBackups;
        ok = ::mkdir(backups.c_str(), 0700) == 0 || errno == EEXIST;
        for (const Change& c : changes) {
            if (!ok || c.backup < 0)
                continue;
            std::string from = target + "/" + c.path, to = backups + "/" + std::to_string(c.backup);
            struct stat st;
            // A second name copies no data and keeps the old file alive when the rename takes its
            // first name away. If linking fails, a regular file is copied.
            ok = ::link(from.c_str(), to.c_str()) == 0 ||
                 (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode) && CopyFile(from, to, st.st_mode & 0777));
        }
        SyncFolder(backups);
    }
    // Within one change the order matters: what is in the way leaves first, then the folder is
    // made or the file placed. The first failure ends the loop and leads to the roll-back below.
    for (size_t i = 0; ok && i < changes.size(); ++i) {
        const Change& c = changes[i];
        std::string dest = target + "/" + c.path;
        if (!c.aside.empty())
            ok = rename(dest, target + "/" + c.aside);
        if (ok && c.folder && c.create)
            ok = ::mkdir(dest.c_str(), 0755) == 0 || errno == EEXIST;
        if (ok && !c.folder) {
            std::string staged = staging + "/" + c.path;
            // Flushes the staged contents before the rename, so that the final name does not reach
            // the disk ahead of its data.
            int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
            ok = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            SetNewFileMode(staged, dest);
            ok = ok && rename(staged, dest);
        }
    }
    if (ok) {
        // A set, so a folder with many changed files is flushed once.
        std::set<std::string> folders{target};
        for (const Change& c : changes)
            folders.insert(Parent(target + "/" + c.path));
        for (const std::string& folder : folders)
            SyncFolder(folder);
    }
    // This is the turning point. The folders were synced just before, so the mark does not vouch
    // for renames that a power cut could still lose.
    if (ok)
        ok = WriteDurably(staging + "/" + kCommitNew, staging + "/" + kCommit, "committed\n", rename);
    // A kill between the mark and this step is made good by RecoverLocked, which reads
    // versionFloor from the journal.
    if (ok)
        RaiseInstalledVersion(target, versionFloor, rename);
    else
        RollBack(staging, target, changes);
    ForgetInstall(staging, ok);
    return ok ? TRUE : FALSE;
}

BOOL RecoverCutInstall(const CString& stagingFolder, const CString& targetFolder)
{
    const std::string staging = Native(stagingFolder);
    // Looking before locking avoids creating a lock file in a staging folder with nothing to
    // recover.
    if (!Exists(staging + "/" + kJournal))
        return TRUE;
    StagingLock lock(staging, false);
    return lock.Held() && RecoverLocked(staging, Native(targetFolder));
}

BOOL ClearStaging(const CString& stagingFolder, const CString& targetFolder)
{
    const std::string staging = Native(stagingFolder);
    if (!Exists(staging))
        return TRUE;
    // Does not wait, so a live install gives FALSE. Recovery comes before the deletion because the
    // only backups lie in this folder.
    StagingLock lock(staging, false);
    if (!lock.Held() || !RecoverLocked(staging, Native(targetFolder)))
        return FALSE;
    return DeleteTree(CString(Utf8ToWide(staging)));
}
