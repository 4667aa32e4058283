/*
 * Opens the transfer library at run time and fills a table of its functions by name. The table is
 * built in a local object and becomes the shared one only after every symbol is found and the
 * library has started, so callers never see it half filled. A missing library, a missing symbol or
 * a failed start ends in a TransportError with nothing stored.
 */
#include "core/packs/curl_library.hpp"

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <string>

#include "core/packs/transport_error.hpp"

namespace pelto {
namespace {

// The library's soname: the ABI its headers describe.
constexpr const char* kLibrary = "libcurl.so.4";

[[noreturn]] void fail(const std::string& why) { throw TransportError(TransportError::Reason::failed, why); }

template <typename Function>
void bind(void* handle, Function& function, const char* name) {
    // The cast takes its signature from the member passed in, so the name must belong to that same
    // function; nothing here checks that the two match.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) fail(std::string("the transfer library lacks ") + name);
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    static std::mutex mutex;
    static std::unique_ptr<CurlLibrary> library;
    // Held through the whole load, so threads that race on the first call wait and then share one
    // table instead of starting the library twice.
    const std::lock_guard lock(mutex);
    if (library) return *library;

    // Kept open until exit: the library's global state must outlive every
    // handle, and unloading it would gain nothing.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror can return null, which must not be appended to a string, so the library's name
        // stands in for the reason.
        const char* reason = dlerror();
        fail(std::string("the transfer library cannot be opened: ") + (reason != nullptr ? reason : kLibrary));
    }
    try {
        auto loaded = std::make_unique<CurlLibrary>();
        bind(handle, loaded->global_init, "curl_global_init");
        bind(handle, loaded->free, "curl_free");
        bind(handle, loaded->easy_init, "curl_easy_init");
        bind(handle, loaded->easy_setopt, "curl_easy_setopt");
        bind(handle, loaded->easy_getinfo, "curl_easy_getinfo");
        bind(handle, loaded->easy_cleanup, "curl_easy_cleanup");
        bind(handle, loaded->easy_strerror, "curl_easy_strerror");
        bind(handle, loaded->multi_init, "curl_multi_init");
        bind(handle, loaded->multi_add_handle, "curl_multi_add_handle");
        bind(handle, loaded->multi_remove_handle, "curl_multi_remove_handle");
        bind(handle, loaded->multi_perform, "curl_multi_perform");
        bind(handle, loaded->multi_poll, "curl_multi_poll");
        bind(handle, loaded->multi_wakeup, "curl_multi_wakeup");
        bind(handle, loaded->multi_info_read, "curl_multi_info_read");
        bind(handle, loaded->multi_strerror, "curl_multi_strerror");
        bind(handle, loaded->multi_cleanup, "curl_multi_cleanup");
        bind(handle, loaded->multi_setopt, "curl_multi_setopt");
        bind(handle, loaded->slist_append, "curl_slist_append");
        bind(handle, loaded->slist_free_all, "curl_slist_free_all");
        bind(handle, loaded->url, "curl_url");
        bind(handle, loaded->url_set, "curl_url_set");
        bind(handle, loaded->url_get, "curl_url_get");
        bind(handle, loaded->url_cleanup, "curl_url_cleanup");
        // Starting comes after the lookups because it calls through the table, and before the
        // table is shared because the library must be started before its other functions are used.
        if (loaded->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) fail("the transfer library did not start");
        library = std::move(loaded);
    } catch (...) {
        // The local table was destroyed on the way here and `library` is still empty, so no
        // pointer into the closed library remains.
        dlclose(handle);
        throw;
    }
    return *library;
}

}  // namespace pelto
