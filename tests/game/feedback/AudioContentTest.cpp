// The committed sounds under assets/audio: each one decodes, is mono and audible without
// clipping, has a sensible length, and the loops join up without a click.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

// The tests read the sound files straight from the source tree, without an engine. One table,
// kClips, feeds most of them: each row is decoded and measured, the rows marked as loops are also
// checked at their seam, and the folder is walked the other way to find files that have no row. A
// new sound therefore needs a row before it can be committed. The last test reads the menu scene
// as plain YAML and follows its clip paths to the same files.
const std::filesystem::path kAudio = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets" / "audio";

// The path is relative to kAudio, with forward slashes. Both bounds are in seconds and belong to
// the allowed range; loop also enters the clip in the seam test.
struct ClipCase {
  const char* path;
  double minSeconds;
  double maxSeconds;
  bool loop;
};

// clang-format off
const ClipCase kClips[] = {
    {"ui/click.ogg", 0.02, 0.3, false},          {"ui/back.ogg", 0.05, 0.5, false},
    {"ui/buy_success.ogg", 0.2, 2.0, false},     {"ui/error.ogg", 0.1, 1.0, false},
    {"ui/equip.ogg", 0.1, 1.0, false},           {"ui/launch_prep.ogg", 0.5, 3.0, false},
    {"ui/tab_equipment.ogg", 0.05, 1.0, false},  {"ui/tab_logistics.ogg", 0.05, 1.0, false},
    {"ui/tab_challenge.ogg", 0.05, 1.0, false},  {"ui/tab_operation.ogg", 0.05, 1.0, false},
    {"ui/promotion_fanfare.ogg", 1.5, 6.0, false},
    {"drone/engine_propeller.ogg", 0.5, 4.0, true}, {"drone/engine_jet.ogg", 0.5, 4.0, true},
    {"drone/booster.ogg", 0.5, 4.0, true},
    {"drone/missile_hit_1.ogg", 0.3, 3.0, false}, {"drone/missile_hit_2.ogg", 0.3, 3.0, false},
    {"drone/missile_hit_3.ogg", 0.3, 3.0, false},
    {"drone/crash_explosion_1.ogg", 1.0, 5.0, false}, {"drone/crash_explosion_2.ogg", 1.0, 5.0, false},
    {"drone/crash_explosion_3.ogg", 1.0, 5.0, false},
    {"mission/warning_beep.ogg", 0.2, 2.0, true}, {"mission/rewind.ogg", 0.3, 3.0, true},
    {"music/menu_loop.ogg", 60.0, 120.0, true},
    {"voices/commander_success_1.ogg", 0.5, 6.0, false}, {"voices/commander_success_2.ogg", 0.5, 6.0, false},
    {"voices/commander_success_3.ogg", 0.5, 6.0, false}, {"voices/commander_fail_1.ogg", 0.5, 6.0, false},
    {"voices/commander_fail_2.ogg", 0.5, 6.0, false},    {"voices/commander_fail_3.ogg", 0.5, 6.0, false},
    {"voices/commander_damage_1.ogg", 0.5, 6.0, false},  {"voices/commander_damage_2.ogg", 0.5, 6.0, false},
    {"voices/commander_damage_3.ogg", 0.5, 6.0, false},
    {"voices/tutorial_prep.ogg", 1.0, 10.0, false},      {"voices/tutorial_boost.ogg", 1.0, 10.0, false},
    {"voices/tutorial_steer_x.ogg", 1.0, 10.0, false},   {"voices/tutorial_steer_y.ogg", 1.0, 10.0, false},
    {"voices/tutorial_final_target.ogg", 1.0, 10.0, false},
};
// clang-format on

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.path; }

// PrintTo stands in the same namespace as ClipCase so that GoogleTest finds it and names a failing
// clip by its path.
class AudioContentTest : public ::testing::TestWithParam<ClipCase> {};

}  // namespace

TEST_P(AudioContentTest, DecodesAsAnAudibleMonoClipOfItsLength) {
  const ClipCase& c = GetParam();
  auto clip = engine::AudioClip::Load(kAudio / c.path);
  // An ASSERT, because the lines below use the clip and cannot run on null.
  ASSERT_NE(nullptr, clip) << c.path;
  EXPECT_EQ(1, clip->channels());
  EXPECT_GE(clip->length(), c.minSeconds);
  EXPECT_LE(clip->length(), c.maxSeconds);
  const float* s = clip->samples();
  float peak = 0;
  // In a mono clip a frame is one sample, so frames() covers the whole buffer.
  for (int64_t i = 0; i < clip->frames(); ++i) peak = std::max(peak, std::abs(s[i]));
  EXPECT_GT(peak, 0.3f) << "too quiet";
  EXPECT_LE(peak, 1.0f);
}

class AudioLoopTest : public ::testing::TestWithParam<ClipCase> {};

// A loop's last sample must run into its first no harder than its own steepest step does.
TEST_P(AudioLoopTest, JoinsWithoutAClick) {
  const ClipCase& c = GetParam();
  auto clip = engine::AudioClip::Load(kAudio / c.path);
  ASSERT_NE(nullptr, clip);
  const float* s = clip->samples();
  const int64_t n = clip->frames();
  float steepest = 0;
  // Starts at 1, as each sample is compared with the one before. If the largest step inside the
  // clip is 0.2, the jump from the last sample back to the first may be 0.2 as well.
  for (int64_t i = 1; i < n; ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s[0] - s[n - 1]), steepest);
}

// GoogleTest allows only letters, digits and underscores in these names and wants each one unique:
// "ui/click.ogg" becomes "ui_click". Two files that differ only in their ending would clash.
std::string CaseName(const ::testing::TestParamInfo<ClipCase>& info) {
  std::string name = info.param.path;
  // Cuts at the first dot, so a dot earlier in the path would shorten the name.
  name = name.substr(0, name.find('.'));
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// Picks the looping rows in table order, six at present: the two engines, the booster, the warning
// beep, the rewind and the menu music.
std::vector<ClipCase> Loops() {
  std::vector<ClipCase> loops;
  for (const ClipCase& c : kClips)
    if (c.loop) loops.push_back(c);
  return loops;
}

INSTANTIATE_TEST_SUITE_P(Committed, AudioContentTest, ::testing::ValuesIn(kClips), CaseName);
// The prefix can be the same as above because the fixture differs; a looping clip runs in both
// suites.
INSTANTIATE_TEST_SUITE_P(Committed, AudioLoopTest, ::testing::ValuesIn(Loops()), CaseName);

// Nothing sits in the folder that no list names, and the folder stays small.
TEST(AudioContent, FolderHoldsOnlyTheListedClipsAndStaysSmall) {
  std::uintmax_t bytes = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(kAudio)) {
    // The walk also yields the subfolders, which have no row and no size to add.
    if (!entry.is_regular_file()) continue;
    bytes += entry.file_size();
    // generic_string gives forward slashes on every platform, as the rows have them.
    const std::string rel = std::filesystem::relative(entry.path(), kAudio).generic_string();
    EXPECT_TRUE(
        std::any_of(std::begin(kClips), std::end(kClips), [&](const ClipCase& c) { return rel == c.path; }))
        << rel << " is not listed";
  }
  // 3 MiB, or 3145728 bytes, for all the files together.
  EXPECT_LT(bytes, 3u * 1024 * 1024);
}

// The game scene's audio service has every clip slot filled with a clip that exists and decodes,
// its two sources wired, and music that loops on its own when the scene starts.
TEST(AudioContent, SceneAudioServiceHasEverySlotFilled) {
  // Read as data and not loaded by the engine, so the checks see what is written in the file.
  const YAML::Node scene = YAML::LoadFile(std::string(PAHPAD_SOURCE_DIR) + "/assets/scenes/MainMenu.yaml");
  // The service's object: its AudioManager component and its "Music" child's first component.
  YAML::Node service(YAML::NodeType::Undefined), musicSource(YAML::NodeType::Undefined);
  // The service is recognised by its component type, not by its object's name, and only among the
  // top-level objects. reset points a handle at another node, whereas plain assignment would
  // change the node it already refers to.
  for (const YAML::Node& object : scene["objects"]) {
    bool found = false;
    for (const YAML::Node& c : object["components"])
      if (c["type"].as<std::string>() == "AudioManager") found = true, service.reset(c);
    // Only the children of the object with the service are searched, so a "Music" object elsewhere
    // does not count.
    if (!found) continue;
    for (const YAML::Node& child : object["children"])
      if (child["name"].as<std::string>() == "Music") musicSource.reset(child["components"][0]);
  }
  ASSERT_TRUE(service.IsDefined()) << "no AudioManager in MainMenu.yaml";
  // The sources are stored as object paths: the music source is on the child, the effects source
  // on the service's own object. The fallback text turns a missing key into a failed comparison
  // instead of an exception.
  EXPECT_EQ("AudioManager/Music", service["bgmSource"].as<std::string>(""));
  EXPECT_EQ("AudioManager", service["sfxSource"].as<std::string>(""));
  // The slots are listed by hand, so a new one is checked only after it is added here.
  for (const char* slot : {"standardClickSound", "backButtonSound", "buySuccessSound", "errorSound",
                           "equipSound", "launchPrepSound", "equipmentTabSound", "logisticsTabSound",
                           "challengeTabSound", "operationTabSound"}) {
    SCOPED_TRACE(slot);
    const std::string path = service[slot].as<std::string>("");
    ASSERT_FALSE(path.empty());
    // Scene paths start at assets, the rows of kClips one folder deeper:
    // "audio/music/menu_loop.ogg" here is "music/menu_loop.ogg" there.
    EXPECT_NE(nullptr, engine::AudioClip::Load(std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets" / path));
  }
  ASSERT_TRUE(musicSource.IsDefined()) << "no Music child with a source";
  EXPECT_EQ("AudioSource", musicSource["type"].as<std::string>(""));
  EXPECT_EQ("audio/music/menu_loop.ogg", musicSource["clip"].as<std::string>(""));
  // A missing loop key reads as false and fails, so looping must be written in the scene.
  EXPECT_TRUE(musicSource["loop"].as<bool>(false));
  // A missing key reads as true here, so only an explicit false fails.
  EXPECT_TRUE(musicSource["playOnAwake"].as<bool>(true));
}
