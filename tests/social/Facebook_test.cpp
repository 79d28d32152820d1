// Facebook activation: the start-up step and the scene control, against the scripted social SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/services/TestSocial.h"
#include "social/FacebookController.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

class FacebookTest : public GameFixture {
protected:
    // Registers the scripted SDK as the world's social service before a test body makes its first
    // controller.
    FacebookTest() { world.SetService<platform::ISocial>(&social); }
    FacebookController* Make(const char* name) { return world.CreateObject(name)->AddComponent<FacebookController>(); }
    platform::TestSocial social;
};

TEST_F(FacebookTest, StartUpStartsTheSdkWithoutAReportOrReportsWhenItIsUp) {
    // The SDK is still down at this call, so starting it is the only thing logged. Completing the
    // start afterwards must leave ActivateApp at 0, which shows that this path leaves nothing
    // waiting for the completion.
    FacebookController::StartUpActivation(&social);
    EXPECT_EQ(social.Calls(), (std::vector<std::string>{"Initialize"}));
    social.CompleteInitialization();
    EXPECT_EQ(social.Count("ActivateApp"), 0) << "started without a completion: no report";
    // The SDK is up by now, so the same call takes the other path: one report and no second
    // Initialize.
    FacebookController::StartUpActivation(&social);
    EXPECT_EQ(social.Count("ActivateApp"), 1);
    EXPECT_EQ(social.Count("Initialize"), 1) << "never started twice";
    FacebookController::StartUpActivation(nullptr);  // no SDK: nothing happens
}

TEST_F(FacebookTest, TheControlReportsOnceTheSdkHasStartedAndAsksForTheAppLink) {
    auto* first = Make("Facebook");
    Make("Another");
    EXPECT_EQ(FacebookController::Instance.Get(), first) << "the first controller stays the instance";
    first->InitFacebook();
    EXPECT_EQ(social.Count("ActivateApp"), 0);
    ASSERT_TRUE(social.CompleteInitialization());
    // InitFacebook on its own only logged Initialize. The report and the app link request follow
    // from the completion, in this order.
    EXPECT_EQ(social.Calls(), (std::vector<std::string>{"Initialize", "ActivateApp", "FetchDeferredAppLink"}));
    // With the SDK already up the report comes at once, without another completion, which brings
    // the count to 2.
    first->InitFacebook();
    EXPECT_EQ(social.Count("ActivateApp"), 2);
    EXPECT_EQ(social.Count("Initialize"), 1);
}

}  // namespace
}  // namespace testing_support
