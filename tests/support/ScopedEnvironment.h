#pragma once
// Sets or clears one environment variable for a scope and puts back what was there, for code that reads
// its switches from the environment (SDL's drivers, the validating run).
#include <cstdlib>
#include <optional>
#include <string>

namespace umbra::test {

class ScopedEnvironment {
public:
    /// Sets `name` to `value`, or clears it when `value` is null.
    ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace umbra::test
