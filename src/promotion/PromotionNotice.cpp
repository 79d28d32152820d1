/*
 * Logs a notice and passes it to the world's handler, if one is registered.
 */
#include "promotion/PromotionNotice.h"

#include "platform/Log.h"
#include "platform/World.h"

void PromotionNotice::Show(platform::World& world, const std::string& title, const std::string& message) {
    platform::LogWarning(title + ": " + message);
    // The handler is tested too, since calling an empty std::function throws.
    if (auto* notice = world.Service<PromotionNotice>(); notice && notice->_handler)
        notice->_handler(world, title, message);
}
