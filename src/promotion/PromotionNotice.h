// PromotionNotice: how the promotion tells the player that a link could not be opened. The
// promotion never reaches the popups itself; the scene builders register one as a service of
// the world, whose handler opens the confirmation popup. A service rather than a process-wide
// hook: it goes with its world, so no handler outlives the scenes it shows in.
//
// Guarantees: every notice is also a warning log line "<title>: <message>"; in a world without
// the service that line is all there is.
#pragma once

#include <functional>
#include <string>

namespace platform {
class World;
}

class PromotionNotice {
public:
    using Handler = std::function<void(platform::World& world, const std::string& title, const std::string& message)>;

    static constexpr const char* kTitle = "Notice";
    static constexpr const char* kLinkNotOpened = "This page cannot be opened now.";

    explicit PromotionNotice(Handler handler) : _handler(std::move(handler)) {}

    static void Show(platform::World& world, const std::string& title, const std::string& message);

private:
    Handler _handler;
};
