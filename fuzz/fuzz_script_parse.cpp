// Script files come from the command line: any bytes must give a script or a one-line reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = app::Script::Parse(text, error);
    if (!script && error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
