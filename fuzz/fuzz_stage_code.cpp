// A stage code is pasted by players from anywhere: any bytes are refused with a reason or give a
// stage the validator passes, whose own code reads back to the very same stage.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "battle/StageCode.h"
#include "battle/StageValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stagerules;
    StageMap map = BareStage();
    const CodeError error = StageCode::Read(std::string_view(reinterpret_cast<const char*>(data), size), map);
    if (error != CodeError::None) {
        // A refused code leaves the map as it was.
        if (!(map == BareStage())) __builtin_trap();
        return 0;
    }
    if (!StageValidator::Passes(map)) __builtin_trap();
    const auto code = StageCode::Write(map);
    if (!code || code->size() > StageCode::kMaxCodeLength) __builtin_trap();
    StageMap again;
    if (StageCode::Read(*code, again) != CodeError::None || !(again == map)) __builtin_trap();
    return 0;
}
