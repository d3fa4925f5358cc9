// Gives the test its own runtime folder (named mutexes, window handles,
// cross-process windows) for as long as it lives; child processes inherit it.
#pragma once

#include "temp_folder.h"

#include <cstdlib>

class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder() { ::setenv("OSTREL_RUNTIME_DIR", m_folder.path().c_str(), 1); }
    ~ScopedRuntimeFolder() { ::unsetenv("OSTREL_RUNTIME_DIR"); }
    ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
    ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;

    const std::string& path() const { return m_folder.path(); }

private:
    TempFolder m_folder;
};
