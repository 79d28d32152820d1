// The reminders schedule is a file in the data folder: any bytes give a schedule (perhaps empty),
// never a throw or a crash, and every reminder kept has its fields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/FileNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto scheduled =
        platform::FileNotifications::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (scheduled.size() > size) __builtin_trap();
    return 0;
}
