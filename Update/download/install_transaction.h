// Moves a staging tree over its target folder as one transaction: the folder
// holds the old set of files or the new one, never a mix, also when the
// process is killed or the power fails between two renames. Before the first
// rename a journal in the staging folder lists every change; a replaced file
// keeps a backup (a second name for the old file) until the folder is whole
// again. An install that a dead process left half done is rolled back by the
// next start of the updater or of the client (RecoverCutInstall), or finished
// when it had committed. A lock in the staging folder, held for the whole
// install, keeps that recovery away from an install still under way.
#pragma once

#include "cstring.h"

#include <functional>

// Moves folder + name to folder + "Temp/" + name + n for the first n from 0
// to 9 that works (folder ends in a separator); TRUE on success, with the new
// path in *aside.
BOOL MoveAsideFile(const CString& folder, const CString& name, CString* aside);

// Moves every file and folder of staging (but the install's own "$...$"
// entries at its top) over target. A new file keeps the permissions of the
// one it replaces without its exec bits; it runs only when its staged copy is
// executable (the updater marks the programs it verified). A folder or file in
// the way is moved aside to "Temp" beside it. When versionFloor is above the
// installed version of target (InstalledVersion), it becomes that version with
// the same commit. FALSE when the install could not be made whole: target is
// then as it was and the staged files are back in staging. The staging
// folder's own entries stay for the caller to delete.
BOOL InstallStagedTree(const CString& staging, const CString& target, DWORD versionFloor);

// Finishes or rolls back an install cut short in staging over target;
// nothing when there is none or a live install holds it. TRUE when nothing
// of a cut install is left there.
BOOL RecoverCutInstall(const CString& staging, const CString& target);

// Deletes the staging folder, after recovering what an install cut short left
// there; FALSE, leaving it alone, while a live install holds it.
BOOL ClearStaging(const CString& staging, const CString& target);

// The highest version whose signed files were installed into folder, 0 when
// none; an update never installs a signed file of an older version.
DWORD InstalledVersion(const CString& folder);

// For tests: called with 1, 2, ... before each rename an install makes (the
// journal's, every placed file's, the commit's), where a test kills the process.
void SetInstallRenameHook(std::function<void(int rename)> hook);
