#include "install_transaction.h"

#include "paths.h"
#include "textconv.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies a file next to its destination and renames it into place.
bool CopyReplacing(const std::string& from, const std::string& to, mode_t mode)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    std::string temp = to + ".part";
    int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n && ok;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), to.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// The new file keeps the permissions of the one it replaces, made writable
// for its owner; a new program (ELF or script) becomes executable.
void SetNewFileMode(const std::string& staged, const struct stat* old)
{
    struct stat st;
    if (::stat(staged.c_str(), &st) != 0)
        return;
    mode_t mode = st.st_mode & 07777;
    if (old) {
        mode = (old->st_mode & 07777) | S_IWUSR;
    } else {
        char head[4] = {};
        int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t n = fd >= 0 ? ::read(fd, head, sizeof head) : 0;
        if (fd >= 0)
            ::close(fd);
        bool program = (n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
                       (n >= 2 && head[0] == '#' && head[1] == '!');
        if (program)
            mode |= (mode & 0444) >> 2;
    }
    ::chmod(staged.c_str(), mode);
}

} // namespace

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

CInstallTransaction::CInstallTransaction(CString backupFolder) : m_backupFolder(std::move(backupFolder)) {}

std::string CInstallTransaction::NextBackupPath()
{
    if (m_backups == 0)
        CreateDirectoryTree(m_backupFolder);
    return NativePath(m_backupFolder + u"/" + CString(FormatText(u"%d", m_backups++)));
}

bool CInstallTransaction::Place(const CString& staged, const CString& destination)
{
    std::string from = NativePath(staged);
    std::string to = NativePath(destination);
    Placed placed{from, to, {}, {}};

    struct stat old;
    bool replacing = ::lstat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing) {
        // A second name for the old file; the destination itself stays untouched.
        placed.backup = NextBackupPath();
        if (::link(to.c_str(), placed.backup.c_str()) != 0 && !CopyReplacing(to, placed.backup, old.st_mode & 07777))
            return false;
    }
    SetNewFileMode(from, replacing ? &old : nullptr);

    bool ok = ::rename(from.c_str(), to.c_str()) == 0;
    if (!ok && errno == EXDEV) {
        struct stat st;
        ok = ::stat(from.c_str(), &st) == 0 && CopyReplacing(from, to, st.st_mode & 07777);
        if (ok)
            ::unlink(from.c_str());
    }
    if (!ok) {
        // Something that cannot be replaced is in the way: move it aside and try once more.
        int slash = destination.ReverseFind(u'/');
        int back = destination.ReverseFind(u'\\');
        int cut = slash > back ? slash : back;
        CString asidePath;
        if (cut < 0 || !MoveAsideFile(destination.Left(cut + 1), destination.Mid(cut + 1), &asidePath))
            return false;
        placed.aside = NativePath(asidePath);
        if (::rename(from.c_str(), to.c_str()) != 0) {
            ::rename(placed.aside.c_str(), to.c_str());
            return false;
        }
    }
    m_placed.push_back(std::move(placed));
    return true;
}

void CInstallTransaction::AddedFolder(const CString& folder)
{
    m_addedFolders.push_back(NativePath(folder));
}

void CInstallTransaction::Rollback()
{
    for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {
        const char* dest = it->destination.c_str();
        if (it->backup.empty() && it->aside.empty()) {
            ::rename(dest, it->staged.c_str());
            continue;
        }
        ::link(dest, it->staged.c_str());
        const std::string& old = it->aside.empty() ? it->backup : it->aside;
        // What was in the way may be a folder, which a rename cannot put over a file.
        if (::rename(old.c_str(), dest) != 0 && !it->aside.empty()) {
            ::unlink(dest);
            ::rename(old.c_str(), dest);
        }
    }
    for (auto it = m_addedFolders.rbegin(); it != m_addedFolders.rend(); ++it)
        ::rmdir(it->c_str());
    m_placed.clear();
    m_addedFolders.clear();
}

void CInstallTransaction::Commit()
{
    m_placed.clear();
    m_addedFolders.clear();
}
