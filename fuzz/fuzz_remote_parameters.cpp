// The remote parameters as the start-up reads them into the settings: any text delivered for a
// parameter reads as an int, a float and a string without a throw, a crash or an undefined
// conversion, and the reminder delays ("TimeLocalNoti") give only whole, non-negative hours.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "frontend/RemoteConfigController.h"
#include "platform/services/TestRemoteConfig.h"
#include "social/NotificationController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string value = input.ConsumeRemainingBytesAsString();
    platform::TestRemoteConfig service;
    service.SetActiveValues({{"p", value}});
    RemoteConfigController::GetIntValue(&service, "p", 7);
    const float real = RemoteConfigController::GetFloatValue(&service, "p", 5.0f);
    if (std::isnan(real)) __builtin_trap();
    if (RemoteConfigController::GetStringValue(&service, "p", "") != value) __builtin_trap();
    for (int hours : NotificationController::ParseDelays(value))
        if (hours < 0) __builtin_trap();
    return 0;
}
