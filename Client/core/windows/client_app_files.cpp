// The file-side helpers of the application object: the folder tree removal,
// the uninstall cache folder, and the player control.
#include "client_app.h"

#include "paths.h"
#include "process.h"
#include "textconv.h"

#include <algorithm>
#include <dlfcn.h>

namespace {

// The player control's sub-folder of the program folder (a deployment name).
constexpr const char16_t* kPlayerControlFile = u"ZWPlayer\\ZWPlayerOCX.ocx";

void CallPlayerControlExport(const char* name)
{
    const std::string path = NativeProgramPath(GetAppPath() + kPlayerControlFile);
    if (!FileExists(CString(Utf8ToWide(path))))
        return;
    // Kept loaded, as the control's registration expects.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return;
    using Export = long (*)();
    if (auto call = reinterpret_cast<Export>(dlsym(library, name)))
        call();
}

} // namespace

BOOL DeleteDirectoryTree(const CString& path)
{
    // DeleteTree removes a link inside as a link and never follows it.
    return DeleteTree(path);
}

CString UninstallCacheFolder(const CString& programFolder)
{
    CString folder = programFolder;
    while (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == u'/' || folder[folder.GetLength() - 1] == u'\\'))
        folder = folder.Left(folder.GetLength() - 1);
    int cut = std::max(folder.ReverseFind(u'/'), folder.ReverseFind(u'\\'));
    // A program folder without a parent (the root) would give a relative
    // name: there is no cache folder then.
    if (cut < 0)
        return CString();
    return folder.Left(cut + 1) + u"ZWCache";
}

void RegisterPlayerControl() { CallPlayerControlExport("DllRegisterServer"); }

void UnregisterPlayerControl() { CallPlayerControlExport("DllUnregisterServer"); }
