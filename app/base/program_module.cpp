/*
 * Finds folders relative to the running executable and opens shared modules from there. The
 * constructor either loads the module or throws, so a finished object has an open handle for
 * symbol lookups. Nothing closes that handle.
 */
#include "app/base/program_module.hpp"

#include <dlfcn.h>

#include <system_error>

namespace pelto {

std::filesystem::path besideProgram(const char* name) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return name;
    // For /usr/bin/pelto and "lib" this gives /usr/lib, worked out on the text alone.
    return (program.parent_path() / ".." / name).lexically_normal();
}

std::filesystem::path programModulePath(const std::string& file) { return besideProgram("lib") / "pelto" / file; }

ProgramModule::ProgramModule(const std::string& file) : path_(programModulePath(file)) {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw std::runtime_error("cannot open " + path_.string() + ": " + (reason != nullptr ? reason : "unknown"));
    }
}

void* ProgramModule::symbol(const char* name) const {
    void* found = dlsym(handle_, name);
    if (found == nullptr) throw std::runtime_error(path_.string() + " has no " + name);
    return found;
}

}  // namespace pelto
