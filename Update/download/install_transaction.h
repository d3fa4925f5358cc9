// Puts staged files in place one by one, each by an atomic rename, so a file
// is always either its old or its new self, also when the process dies
// half-way. Every replaced file keeps a backup until the end, so a failed
// install can put the folder back as it was.
#pragma once

#include "cstring.h"

#include <vector>

// Moves folder + name to folder + "Temp/" + name + n for the first n from 0
// to 9 that works (folder ends in a separator); TRUE on success, with the new
// path in *aside.
BOOL MoveAsideFile(const CString& folder, const CString& name, CString* aside);

class CInstallTransaction {
public:
    // Backups go below backupFolder, which the caller removes afterwards.
    explicit CInstallTransaction(CString backupFolder);

    // Moves the staged file over destination (its folder must exist). A
    // destination that cannot be replaced is moved aside first; when even
    // then the file cannot be placed, the destination is as it was and the
    // staged file stays where it is.
    bool Place(const CString& staged, const CString& destination);
    // Records a folder the install created, removed again by Rollback when empty.
    void AddedFolder(const CString& folder);
    // Undoes every placement, newest first; the new files go back to staging.
    void Rollback();
    // Keeps the new files and forgets the backups.
    void Commit();

private:
    struct Placed {
        std::string staged; // native paths
        std::string destination;
        std::string backup;      // empty when the destination was new
        std::string aside;       // where a destination that was in the way went
    };
    std::string NextBackupPath();

    CString m_backupFolder;
    std::vector<Placed> m_placed;
    std::vector<std::string> m_addedFolders;
    int m_backups = 0;
};
