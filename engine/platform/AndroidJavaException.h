// A failure raised by an Android bridge call, named like the Java exception the device would throw
// ("java.lang.NoSuchMethodError: ..."). Callers catch it and log it as an exception.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AndroidJavaException : public std::runtime_error {
  public:
    AndroidJavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), exceptionClass(std::move(javaClass)) {}
    const std::string& javaClass() const { return exceptionClass; }

  private:
    std::string exceptionClass;
};

}  // namespace engine
