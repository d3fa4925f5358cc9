// Gives the test its own runtime folder (named mutexes, window handles,
// cross-process windows) for as long as it lives; child processes inherit it.
#pragma once

#include "temp_folder.h"

#include <cstdlib>
#include <optional>
#include <string>

class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder()
    {
        if (const char* old = std::getenv("OSTREL_RUNTIME_DIR"))
            m_old = old;
        ::setenv("OSTREL_RUNTIME_DIR", m_folder.path().c_str(), 1);
    }
    ~ScopedRuntimeFolder()
    {
        if (m_old)
            ::setenv("OSTREL_RUNTIME_DIR", m_old->c_str(), 1);
        else
            ::unsetenv("OSTREL_RUNTIME_DIR");
    }
    ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
    ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;

    const std::string& path() const { return m_folder.path(); }

private:
    TempFolder m_folder;
    std::optional<std::string> m_old;
};
