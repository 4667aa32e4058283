#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "pelto_app_export.hpp"

namespace pelto {

// A folder beside the program's own (<folder of the program>/../name); relative
// to the working folder when the program cannot be found.
PELTO_APP_EXPORT std::filesystem::path besideProgram(const char* name);

// Where the program's own module or plugin `file` lies: lib/pelto beside the
// program's folder, in the build tree as installed.
PELTO_APP_EXPORT std::filesystem::path programModulePath(const std::string& file);

// One of the program's own modules with a plain C interface: code whose
// libraries cost memory from the moment they load and that only some sessions
// need (the face search). It is opened on first use from programModulePath
// and stays open until exit, since the libraries inside do not promise to
// unload cleanly. The modules with a C++ interface are Qt plugins
// (program_plugin.hpp).
class PELTO_APP_EXPORT ProgramModule {
public:
    // Opens lib/pelto/<file>; throws std::runtime_error with the reason.
    explicit ProgramModule(const std::string& file);
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The function the module exports under `name`; throws std::runtime_error
    // when it has none.
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

    const std::filesystem::path& path() const { return path_; }

private:
    void* symbol(const char* name) const;

    std::filesystem::path path_;
    void* handle_ = nullptr;
};

}  // namespace pelto
