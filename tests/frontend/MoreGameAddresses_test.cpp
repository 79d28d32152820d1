// The more-games lists' addresses arrive with the remote parameters; an empty or absent value
// keeps what an earlier run stored (they are deployment values, not switches).
#include <gtest/gtest.h>

#include "frontend/RemoteConfigController.h"
#include "platform/services/TestRemoteConfig.h"
#include "settings/DataManager.h"
#include "support/GameFixture.h"

namespace testing_support {
namespace {

// An absent key and a key with an empty value are separate cases here, both expected to leave the
// stored address alone.
struct AddressCase {
    const char* name;
    std::map<std::string, std::string> remote;
    // Expected result for MoreGameUrl; the json field below is the one for MoreGame2Url.
    const char* xml;
    const char* json;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class MoreGameAddresses : public GameFixture, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(MoreGameAddresses, OnlyANonEmptyRemoteValueReplacesTheStoredOne) {
    // Both addresses are seeded with recognisable values, so a kept address can be told from an
    // empty default and from a remote one.
    DataManager::SetMoreGameUrl("https://stored.test/share");
    DataManager::SetMoreGame2Url("https://stored.test/list");
    platform::TestRemoteConfig remote;
    remote.SetActiveValues(GetParam().remote);
    world.SetService<platform::IRemoteConfig>(&remote);
    // Applied directly to the values already active in the test service, so no fetch has to be
    // started or completed.
    RemoteConfigController::ApplyParameters(world);
    EXPECT_EQ(DataManager::MoreGameUrl(), GetParam().xml);
    EXPECT_EQ(DataManager::MoreGame2Url(), GetParam().json);
    // The service is a local object while the world belongs to the fixture, so it is taken out
    // again before it goes out of scope.
    world.SetService<platform::IRemoteConfig>(nullptr);
}

// OneGiven shows that the two addresses are handled separately: the list changes to the remote
// value while the share address keeps the stored one.
INSTANTIATE_TEST_SUITE_P(
    Table, MoreGameAddresses,
    ::testing::Values(AddressCase{"BothGiven",
                                  {{"MoreGameUrl", "https://maker.test/share"},
                                   {"MoreGame2Url", "https://maker.test/list"}},
                                  "https://maker.test/share",
                                  "https://maker.test/list"},
                      AddressCase{"OneGiven",
                                  {{"MoreGame2Url", "https://maker.test/list"}},
                                  "https://stored.test/share",
                                  "https://maker.test/list"},
                      AddressCase{"EmptyValues",
                                  {{"MoreGameUrl", ""}, {"MoreGame2Url", ""}},
                                  "https://stored.test/share",
                                  "https://stored.test/list"},
                      AddressCase{"NoneGiven", {}, "https://stored.test/share", "https://stored.test/list"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs without the game fixture, on a fresh in-memory store, so nothing written earlier can supply
// a value.
TEST(MoreGameAddressDefaults, AreEmpty) {
    auto prefs = platform::Prefs::OpenInMemory();
    DataManager::SetStore(prefs.get());
    EXPECT_EQ(DataManager::MoreGameUrl(), "");
    EXPECT_EQ(DataManager::MoreGame2Url(), "");
    // The store was handed over as a raw pointer and prefs is destroyed at the end of this test,
    // so the pointer is cleared first.
    DataManager::SetStore(nullptr);
}

}  // namespace
}  // namespace testing_support
