/*
 * Binds the libcurl functions at run time into one table that callers reach through Curl(). The
 * first call opens the library, resolves the symbols and runs curl's global set-up; later calls
 * return the same pointer. The outcome is kept either way, so a failed load is not tried again in
 * this process.
 */
#include "curl_api.h"

#include "system_library.h"

namespace http_internal {

namespace {

const CurlApi* Load()
{
    void* library = OpenSystemLibrary("libcurl.so.4");
    if (!library)
        return nullptr;
    // Static because the returned pointer must stay valid after Load returns.
    static CurlApi api;
    // The chain stops at the first symbol that is missing, so a partly filled table is never
    // handed out. A function added to CurlApi needs its line here too, or its pointer stays null.
    const bool bound = BindSymbol(library, "curl_global_init", api.global_init) &&
                       BindSymbol(library, "curl_easy_init", api.easy_init) &&
                       BindSymbol(library, "curl_easy_setopt", api.easy_setopt) &&
                       BindSymbol(library, "curl_easy_getinfo", api.easy_getinfo) &&
                       BindSymbol(library, "curl_easy_pause", api.easy_pause) &&
                       BindSymbol(library, "curl_easy_cleanup", api.easy_cleanup) &&
                       BindSymbol(library, "curl_multi_init", api.multi_init) &&
                       BindSymbol(library, "curl_multi_add_handle", api.multi_add_handle) &&
                       BindSymbol(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                       BindSymbol(library, "curl_multi_perform", api.multi_perform) &&
                       BindSymbol(library, "curl_multi_info_read", api.multi_info_read) &&
                       BindSymbol(library, "curl_multi_poll", api.multi_poll) &&
                       BindSymbol(library, "curl_multi_wakeup", api.multi_wakeup) &&
                       BindSymbol(library, "curl_multi_cleanup", api.multi_cleanup) &&
                       BindSymbol(library, "curl_slist_append", api.slist_append) &&
                       BindSymbol(library, "curl_slist_free_all", api.slist_free_all);
    // global_init is called through the table, so it must come after the check that all symbols
    // were bound.
    if (!bound || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &api;
}

} // namespace

const CurlApi* Curl()
{
    // Initialising a local static is thread-safe: threads that arrive together wait for one Load,
    // so curl's global set-up runs once.
    static const CurlApi* api = Load();
    return api;
}

} // namespace http_internal
