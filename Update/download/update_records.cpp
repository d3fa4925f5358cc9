/*
 * Gives bounds-checked access to a version's files and appends to them, turning memory exhaustion
 * into -1 with fileCount left unchanged.
 */
#include "update_records.h"

#include <new>

UpdateFileRecord* UpdateVersionRecord::GetFile(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= files.size())
        return nullptr;
    return &files[static_cast<size_t>(index)];
}

int UpdateVersionRecord::AddFile(const UpdateFileRecord& file)
{
    try {
        files.push_back(file);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    files.back().done = 0;
    ++fileCount;
    return 0;
}
