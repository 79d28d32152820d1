// Shared set-up of the ad tests: the real scenes headless on the manual clock, with both ad
// networks scripted (TestAdNetwork: events arrive when the test delivers them), a recording
// analytics service and a scripted OS bridge for reachability.
#pragma once

#include <string>

#include "ads/AdController.h"
#include "ads/GoogleAds.h"
#include "ads/UnityAds.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/TestAdNetwork.h"
#include "platform/services/TestAnalytics.h"
#include "platform/services/TestOsBridge.h"
#include "support/GameFixture.h"

namespace testing_support {

class AdFixture : public GameFixture {
protected:
    AdFixture() {
        world.SetService<platform::AdNetworks>(&networks);
        world.SetService<platform::IAnalytics>(&analytics);
        world.SetService<platform::IOsBridge>(&os);
        for (int n : {1, 2}) SetMap(n, FixtureMap{}.Group("Terrain", 10, 10, 9).Json());
    }

    AdController& Ads() { return AdController::Instance(world); }
    GoogleAds& Google() { return GoogleAds::Instance(world); }
    UnityAds& Unity() { return UnityAds::Instance(world); }
    // Delivers what both networks have queued, then runs a frame (end-of-frame waits resume).
    void Deliver() {
        admob.Deliver();
        unity.Deliver();
        Frames(1);
    }
    // Runs frames for s seconds of real time, delivering the networks' events every frame.
    void Wait(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            admob.Deliver();
            unity.Deliver();
            Frames(1);
        }
    }
    int CallCount(const platform::TestAdNetwork& network, const std::string& call) const {
        int n = 0;
        for (auto& c : network.Calls()) n += c == call;
        return n;
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : analytics.Events()) n += e == name;
        return n;
    }

    platform::TestAdNetwork admob;
    platform::TestAdNetwork unity;
    platform::AdNetworks networks{&admob, &unity};
    platform::TestAnalytics analytics;
    platform::TestOsBridge os;
    platform::LogCapture log;
};

}  // namespace testing_support
