// The table of live handles. A handle value is never reused, so a closed
// handle is recognised instead of reaching freed memory.
#pragma once

#include "internet_handles.h"

#include <memory>
#include <vector>

namespace http_internal {

// Null when the parent was closed meanwhile: a child it never knew of would
// escape the abort that closing the parent promises.
HINTERNET Register(std::shared_ptr<HandleBase> h, HINTERNET parent);

// Null (last error ERROR_INVALID_HANDLE) for an unknown handle.
std::shared_ptr<HandleBase> Lookup(HINTERNET h);

// Also null (ERROR_INTERNET_INCORRECT_HANDLE_TYPE) for a handle of another kind.
template <typename T>
std::shared_ptr<T> LookupAs(HINTERNET h, HandleBase::Kind kind)
{
    auto base = Lookup(h);
    if (!base)
        return nullptr;
    if (base->kind != kind) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(base);
}

// Removes the handle from the table and hands it out with the children it
// had; null (ERROR_INVALID_HANDLE) for an unknown handle.
std::shared_ptr<HandleBase> Unregister(HINTERNET h, std::vector<HINTERNET>& children);

} // namespace http_internal
