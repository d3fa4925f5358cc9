#include "runtime_folder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

std::string UserRuntimeFolder()
{
    std::string folder;
    if (const char* own = std::getenv("OSTREL_RUNTIME_DIR"); own && *own)
        folder = own;
    else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        folder = std::string(xdg) + "/ostrel";
    else
        folder = "/tmp/ostrel-" + std::to_string(::getuid());
    if (folder.back() != '/')
        folder += '/';
    ::mkdir(folder.c_str(), 0700);
    // A folder of ours left open to others is closed again; one that is not
    // ours stays as it is, and the cross-process registry refuses it.
    struct stat info{};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
    return folder;
}
