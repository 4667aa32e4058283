#pragma once

#include "app/base/program_module.hpp"
#include "app/choice/face_search/face_search_abi.h"

namespace pelto::choice {

// The face search module, opened once on first use and kept until exit (a
// module with OpenCV inside is not unloaded safely). When it cannot be opened
// or is of another version, every call fails with the reason.
class FaceSearchModule {
public:
    // The one module of the process. Throws DetectorError with the reason when
    // it cannot be opened; a later call tries again.
    static const FaceSearchModule& shared();

    decltype(&pelto_face_search_open) open = nullptr;
    decltype(&pelto_face_search_close) close = nullptr;
    decltype(&pelto_face_search_find) find = nullptr;
    decltype(&pelto_face_search_lift) lift = nullptr;

private:
    explicit FaceSearchModule(const ProgramModule& module);
};

}  // namespace pelto::choice
