#include "app/choice/face_search_module.hpp"

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <string>

#include "app/choice/cat_face_detector.hpp"

namespace pelto::choice {
namespace {

constexpr const char* kModuleName = "libpelto-face-search.so";

template <typename Function>
Function symbol(void* handle, const char* name) {
    void* found = dlsym(handle, name);
    if (found == nullptr) throw DetectorError(std::string("the face search module lacks ") + name);
    return reinterpret_cast<Function>(found);
}

}  // namespace

std::filesystem::path FaceSearchModule::defaultPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path("lib/pelto") : program.parent_path() / ".." / "lib" / "pelto";
    return (folder / kModuleName).lexically_normal();
}

FaceSearchModule::FaceSearchModule(void* handle)
    : open(symbol<decltype(open)>(handle, "pelto_face_search_open")),
      close(symbol<decltype(close)>(handle, "pelto_face_search_close")),
      find(symbol<decltype(find)>(handle, "pelto_face_search_find")),
      lift(symbol<decltype(lift)>(handle, "pelto_face_search_lift")) {}

const FaceSearchModule& FaceSearchModule::shared() {
    static std::mutex mutex;
    static std::unique_ptr<FaceSearchModule> module;
    const std::lock_guard lock(mutex);
    if (module) return *module;

    const std::string path = defaultPath().string();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw DetectorError("cannot open the face search module: " + std::string(reason ? reason : path));
    }
    try {
        const auto abi = symbol<decltype(&pelto_face_search_abi)>(handle, "pelto_face_search_abi");
        if (abi() != PELTO_FACE_SEARCH_ABI) {
            throw DetectorError("the face search module " + path + " is of another version");
        }
        module.reset(new FaceSearchModule(handle));
    } catch (...) {
        dlclose(handle);
        throw;
    }
    return *module;
}

}  // namespace pelto::choice
