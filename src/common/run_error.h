#pragma once

#include <exception>

namespace daytally {

// The one failure of a run: it carries the error code to the trap in the driver.
class RunError : public std::exception {
 public:
    explicit RunError(int code) : code(code) {}
    const char* what() const noexcept override { return "daytally run error"; }

    int code;
};

// Error codes the program raises itself.
namespace error {
inline constexpr int outOfMemory = 7;
inline constexpr int illegalArgument = 5;
inline constexpr int deviceTimeOut = 24;
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIo = 57;
inline constexpr int diskFull = 61;
inline constexpr int readPastEnd = 62;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int deviceUnavailable = 68;
inline constexpr int writeProtected = 70;
inline constexpr int accessDenied = 75;
inline constexpr int pathNotFound = 76;
}  // namespace error

}  // namespace daytally
