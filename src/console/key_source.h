#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace daytally {

// Key texts: empty when no key waits, one character (beyond ASCII, its bytes in UTF-8), or a 0
// byte followed by a scan code.
namespace key {
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";
inline const std::string backspace = "\b";
inline std::string extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}
inline const std::string home = extended(71);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string end = extended(79);
inline const std::string insert = extended(82);
inline const std::string del = extended(83);
inline const std::string ctrlEnd = extended(117);
}  // namespace key

class KeySource {
 public:
    virtual ~KeySource() = default;
    // Never waits.
    virtual std::string readKey() = 0;
    // Blocks, without using the CPU, until a key may be waiting.
    virtual void waitForKey() {}
};

// No keyboard to read (no terminal): asking for a key is error 68, told with `why` (by default
// that the form needs a terminal).
class NoKeys : public KeySource {
 public:
    explicit NoKeys(std::string why = {}) : why_(std::move(why)) {}
    std::string readKey() override;

 private:
    std::string why_;
};

// Keys that a test scripts; past the end of the script the device is gone (error 68).
class ScriptedKeys : public KeySource {
 public:
    explicit ScriptedKeys(std::vector<std::string> keys = {}) : keys(std::move(keys)) {}
    std::string readKey() override;

    std::vector<std::string> keys;
    std::size_t next = 0;
};

}  // namespace daytally
