// Remote values arrive as text, whatever the parameter means: every conversion accepts the whole
// text or answers its neutral value, never throws, and never answers a non-finite double. An
// integer text reads the same as an integer and as a double.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/services/RemoteConfigValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool asDefault = input.ConsumeBool();
    const std::string value = input.ConsumeRemainingBytesAsString();
    platform::RemoteConfigValues config;
    if (asDefault)
        config.SetDefaults({{"v", value}});
    else
        config.SetActive({{"v", value}});
    if (config.GetString("v") != value) __builtin_trap();
    const int64_t integer = config.GetLong("v");
    const double real = config.GetDouble("v");
    if (!std::isfinite(real)) __builtin_trap();
    config.GetBool("v");
    // A whole small integer reads alike both ways.
    if (integer != 0 && std::fabs(static_cast<double>(integer)) < 1e15 && real != 0 &&
        std::fabs(real - static_cast<double>(integer)) >= 1.0)
        __builtin_trap();
    if (config.GetLong("absent") != 0 || config.GetDouble("absent") != 0 || config.GetBool("absent")) __builtin_trap();
    return 0;
}
