// Network reachability and the vibrators.
#include <gtest/gtest.h>

#include "engine/platform/Network.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/platform/SdlVibrator.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

TEST(DeviceServicesTest, NetworkOverridesWinOverTheInterfaces) {
  test::TestEngine e;
  Network& n = Network::Of(*e);
  // The expected value is read from the machine itself, so the check holds on a host with a
  // network and on one without.
  EXPECT_EQ(n.IsReachable(), Network::HasUsableInterface());
  n.SetOffline(true);
  EXPECT_FALSE(n.IsReachable());
  n.SetOverride(true);
  EXPECT_TRUE(n.IsReachable());
  // The latest call wins: the override above beat the forced offline state, and SetOffline(false)
  // now drops the override as well. It does not force the network on; the answer comes from the
  // interfaces again.
  n.SetOffline(false);
  EXPECT_EQ(n.IsReachable(), Network::HasUsableInterface());
}

TEST(DeviceServicesTest, TheRecordingVibratorKeepsPatternsAndCanFail) {
  test::TestEngine e;
  EXPECT_EQ(Vibrator::Of(*e), nullptr);
  // Install() takes ownership and returns the installed object as a Vibrator&. The cast is valid
  // because that object was created as a RecordingVibrator in the same expression.
  auto& v = static_cast<RecordingVibrator&>(Vibrator::Install(*e, std::make_unique<RecordingVibrator>()));
  EXPECT_EQ(Vibrator::Of(*e), &v);
  const int64_t explosion[] = {0, 100, 30, 80, 20, 50};
  std::string error;
  EXPECT_TRUE(v.Vibrate(explosion, error));
  v.failWith = "motor jammed";
  EXPECT_FALSE(v.Vibrate(explosion, error));
  EXPECT_EQ(error, "motor jammed");
  // The refused call leaves no entry, so two calls give one pattern. ASSERT stops the test before
  // patterns[0] would read an empty list.
  ASSERT_EQ(v.patterns.size(), 1u);
  EXPECT_EQ(v.patterns[0], std::vector<int64_t>(std::begin(explosion), std::end(explosion)));
}

TEST(DeviceServicesTest, TheRecordingVibratorKeepsABoundedHistory) {
  // A headless run of millions of frames plays vibrations all along; only the latest are kept.
  RecordingVibrator v;
  std::string error;
  for (int64_t i = 0; i < 100000; ++i) {
    const int64_t pattern[] = {0, i};
    ASSERT_TRUE(v.Vibrate(pattern, error));
  }
  EXPECT_LE(v.patterns.size(), 64u);
  EXPECT_GE(v.patterns.size(), 1u);
  EXPECT_EQ(v.patterns.back(), (std::vector<int64_t>{0, 99999}));
  // Pattern i holds the value i, so n entries without gaps must start at 99999 - n + 1. With 64
  // kept the front is 99936, and 99936 + 64 - 1 = 99999.
  EXPECT_EQ(v.patterns.front()[1] + static_cast<int64_t>(v.patterns.size()) - 1, 99999);  // in order
}

TEST(DeviceServicesTest, TheSdlVibratorWithoutADeviceRefusesQuietly) {
  // Test machines have no game pad: no vibrator, and every call is harmless.
  SdlVibrator v;
  if (v.HasVibrator()) GTEST_SKIP() << "a rumble device is attached";
  const int64_t click[] = {0, 15};
  std::string error;
  EXPECT_FALSE(v.Vibrate(click, error));
  EXPECT_FALSE(error.empty());
  v.VibrateDefault();
  v.Cancel();
  v.Render();
}

}  // namespace
