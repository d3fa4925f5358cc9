/*
 * Creates and frees the shell for callers that know only its interface.
 */
#include "download_shell.h"

#include <new>

CDownloadShell* CreateDownloadObject()
{
    return new (std::nothrow) CDownloadShellImpl();
}

void ReleaseDownloadObject(CDownloadShell* shell)
{
    if (!shell)
        return;
    // The interface's destructor is protected, so delete needs the concrete type.
    auto* impl = static_cast<CDownloadShellImpl*>(shell);
    impl->Stop();
    delete impl;
}
