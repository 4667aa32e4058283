#pragma once

#include <map>
#include <optional>
#include <string>

namespace pelto::testing {

// Sets or unsets environment variables for one test and puts back what was
// there before when it goes out of scope.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);

    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace pelto::testing
