/*
 * Finds the module's functions by name and hands out one table of them for the whole process. The
 * lock is held through the opening, so threads that arrive together share one table.
 */
#include "app/choice/face_search_module.hpp"

#include <memory>
#include <mutex>
#include <string>

#include "app/choice/cat_face_detector.hpp"

namespace pelto::choice {

FaceSearchModule::FaceSearchModule(const ProgramModule& module)
    : open(module.function<decltype(open)>("pelto_face_search_open")),
      close(module.function<decltype(close)>("pelto_face_search_close")),
      find(module.function<decltype(find)>("pelto_face_search_find")),
      lift(module.function<decltype(lift)>("pelto_face_search_lift")) {}

const FaceSearchModule& FaceSearchModule::shared() {
    static std::mutex mutex;
    static std::unique_ptr<ProgramModule> library;
    static std::unique_ptr<FaceSearchModule> module;
    const std::lock_guard lock(mutex);
    if (module) return *module;
    try {
        // Kept apart from the table, so a retry after a later failure reuses the loaded library.
        if (!library) library = std::make_unique<ProgramModule>("libpelto-face-search.so");
        const auto abi = library->function<decltype(&pelto_face_search_abi)>("pelto_face_search_abi");
        // Checked before the other lookups, because a function whose signature changed would still
        // be found by its name.
        if (abi() != PELTO_FACE_SEARCH_ABI) {
            throw std::runtime_error(library->path().string() + " is of another version");
        }
        module.reset(new FaceSearchModule(*library));
    } catch (const std::runtime_error& error) {
        throw DetectorError(std::string("the face search is unavailable: ") + error.what());
    }
    return *module;
}

}  // namespace pelto::choice
