// The scene list, loading between frames, reloading and the held-back asynchronous load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Drives the scene manager through whole engine frames over small YAML assets, and checks what can
// be found by name afterwards. SetUp writes a two-scene list with its scene files and loads the
// list, and tests may overwrite any of these before they load a scene. Loading tells itself apart
// by Spinner, Main by Launcher, so finding one and missing the other shows which scene runs. The
// asynchronous tests mix frames with short sleeps, because parsing runs on a worker thread while
// progress and activation are observed between frames.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.assets().Write("scenes/scenes.yaml", "scenes: [Loading, Main]\n");
    e.assets().Write("scenes/Loading.yaml", "objects:\n  - name: Spinner\n");
    e.assets().Write("scenes/Main.yaml", "objects:\n  - name: Launcher\n  - name: Sky\n");
    e->scenes().LoadSceneList();
  }
  // googletest builds a new fixture for each test, so no engine, scene or asset carries over from
  // one test to the next.
  test::TestEngine e;
};

}  // namespace

TEST_F(SceneManagerTest, ListComesFromTheFile) {
  EXPECT_EQ((std::vector<std::string>{"Loading", "Main"}), e->scenes().sceneList());
  EXPECT_TRUE(e->scenes().HasScene("Main"));
  EXPECT_FALSE(e->scenes().HasScene("Credits"));
}

TEST_F(SceneManagerTest, LoadHappensAtTheEndOfTheFrame) {
  // Takes effect without a frame: Spinner is already findable two lines below, which gives the
  // deferred load a running scene to replace.
  e->scenes().LoadSceneNow("Loading");
  e->scenes().LoadScene("Main");
  EXPECT_NE(nullptr, e->Find("Spinner"));  // nothing changes before the frame ends
  e.Frames(1);
  EXPECT_EQ(nullptr, e->Find("Spinner"));
  EXPECT_NE(nullptr, e->Find("Launcher"));
  EXPECT_EQ("Main", e->scenes().activeSceneName());
}

TEST_F(SceneManagerTest, ReloadBuildsFreshObjects) {
  e->scenes().LoadSceneNow("Main");
  // A name lookup would find the rebuilt Launcher too; only this reference tells the old object
  // from its successor.
  Ref<GameObject> old(e->Find("Launcher"));
  e->scenes().ReloadActiveScene();
  e.Frames(1);
  EXPECT_FALSE(old);
  EXPECT_NE(nullptr, e->Find("Launcher"));
  // Launcher and Sky once each: a reload that added to the old scene would count 4.
  EXPECT_EQ(2u, e->objectCount());
}

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithAMessage) {
  e->scenes().LoadSceneNow("Main");
  LogCapture log;
  e->scenes().LoadScene("Credits");
  // Runs the frame end at which an accepted load would have switched scenes.
  e.Frames(1);
  EXPECT_EQ("Main", e->scenes().activeSceneName());
  EXPECT_TRUE(log.Contains("Credits"));
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  e->scenes().LoadSceneNow("Loading");
  auto op = e->scenes().LoadSceneAsync("Main");
  // Cleared before any frame runs, so the load cannot activate while the test is still waiting for
  // it.
  op->allowSceneActivation = false;
  // The file is parsed on a worker thread: give it real time.
  for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
    e.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(0.9f, op->progress());
  // Further frames must not let a fully read scene slip in while activation is withheld.
  e.Frames(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(nullptr, e->Find("Spinner"));
  op->allowSceneActivation = true;
  e.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(1.0f, op->progress());
  EXPECT_NE(nullptr, e->Find("Launcher"));
  EXPECT_EQ(nullptr, e->Find("Spinner"));
}

TEST_F(SceneManagerTest, ASceneNameThatLeavesTheAssetsFolderIsRefusedByName) {
  e.assets().Write("scenes/scenes.yaml", "scenes:\n  - Main\n  - ../../../etc/passwd\n");
  try {
    e->scenes().LoadSceneList();
    // Reached only when nothing was thrown; without it an accepted name would pass the test
    // silently.
    ADD_FAILURE() << "accepted";
  } catch (const DataError& err) {
    EXPECT_NE(std::string::npos, std::string(err.what())
                                     .find("scenes.yaml:3: scene name '../../../etc/passwd' leads "
                                           "outside the assets folder"))
        << err.what();
  }
}

TEST_F(SceneManagerTest, MissingOrEmptyListIsADataError) {
  e.assets().Write("scenes/scenes.yaml", "scenes: []\n");
  EXPECT_THROW(e->scenes().LoadSceneList(), DataError);
  e.assets().Write("scenes/scenes.yaml", "nothing: here\n");
  EXPECT_THROW(e->scenes().LoadSceneList(), DataError);
}

namespace {

// A held-back background load of Main, waited for until it has read everything ahead.
std::shared_ptr<AsyncSceneLoad> ReadAhead(test::TestEngine& e) {
  auto op = e->scenes().LoadSceneAsync("Main");
  op->allowSceneActivation = false;
  for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
    // A DataError raised while loading leaves through this call, so callers can catch it around
    // ReadAhead.
    e.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // After 2000 rounds the load is returned even if it is still below 0.9, so a caller has to check
  // progress itself.
  return op;
}

}  // namespace

TEST_F(SceneManagerTest, TemplatesReadAheadAreBuiltFromWhatTheBackgroundRead) {
  e.assets().Write("Resources/Props/Crate.yaml", "name: Crate\nchildren:\n  - name: Lid\n");
  // The entry's name replaces the template's own, so the child is looked up as Box/Lid, not
  // Crate/Lid.
  e.assets().Write("scenes/Main.yaml", "objects:\n  - template: Props/Crate\n    name: Box\n");
  e->scenes().LoadSceneNow("Loading");
  auto op = ReadAhead(e);
  ASSERT_FLOAT_EQ(0.9f, op->progress());
  // Written after the read: the build takes the parse already made, it does not read again.
  e.assets().Write("Resources/Props/Crate.yaml", "name: Crate\nchildren:\n  - name: Hinge\n");
  op->allowSceneActivation = true;
  e.Frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_NE(nullptr, e->Find("Box/Lid"));
  EXPECT_EQ(nullptr, e->Find("Box/Hinge"));
}

TEST_F(SceneManagerTest, ABrokenTemplateReadAheadIsReportedWithItsLineAsWithoutTheRead) {
  e.assets().Write("Resources/Props/Crate.yaml", "name: Crate\nchildren:\n  - name: Lid\n    name: Again\n");
  // Before comes ahead of the broken template, so a build that stopped halfway would leave it
  // behind.
  e.assets().Write("scenes/Main.yaml", "objects:\n  - name: Before\n  - template: Props/Crate\n");
  e->scenes().LoadSceneNow("Loading");
  try {
    ReadAhead(e);
    FAIL() << "the broken template was built";
  } catch (const DataError& error) {
    EXPECT_EQ(4, error.line());
    EXPECT_NE(std::string(error.what()).find("Props/Crate.yaml:4: 'name' is given twice"), std::string::npos)
        << error.what();
  }
  // Nothing of the scene stays behind, and the running scene goes on.
  e.Frames(1);
  EXPECT_EQ(nullptr, e->Find("Before"));
  EXPECT_NE(nullptr, e->Find("Spinner"));
}

TEST_F(SceneManagerTest, ABackgroundLoadBuildsItsSceneInSlicesBehindTheRunningOne) {
  // Three times as many top-level objects as a frame builds, each with a child.
  std::string scene = "objects:\n";
  const size_t count = 3 * SceneManager::kObjectsPerFrame;
  for (size_t i = 0; i < count; ++i)
    scene += "  - name: Post" + std::to_string(i) + "\n    children:\n      - name: Lamp\n";
  e.assets().Write("scenes/Main.yaml", scene);
  e->scenes().LoadSceneNow("Loading");
  auto op = e->scenes().LoadSceneAsync("Main");
  op->allowSceneActivation = false;
  // Stops at 0.85, where the files are read and slicing has begun, so the loop below can count the
  // remaining slices.
  for (int i = 0; i < 2000 && op->progress() < 0.85f; ++i) {
    e.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A frame builds a slice (objects counted with their children): six slices for the 720, the
  // first in the frame that found the files read.
  int frames = 0;
  while (op->progress() < 0.9f && frames < 20) {
    EXPECT_GE(op->progress(), 0.85f);
    e.Frames(1);
    ++frames;
    EXPECT_NE(nullptr, e->Find("Spinner"));  // the running scene runs on, and finds nothing new
    // Post0 belongs to the first slice and is built by now, yet stays hidden from lookups until
    // activation.
    EXPECT_EQ(nullptr, e->Find("Post0"));
  }
  // With 720 objects and 120 a frame, 720 / 120 - 1 = 5 frames remain after the first slice.
  EXPECT_EQ(frames, static_cast<int>(2 * count / SceneManager::kObjectsPerFrame) - 1);
  op->allowSceneActivation = true;
  e.Frames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(nullptr, e->Find("Spinner"));
  EXPECT_NE(nullptr, e->Find("Post0/Lamp"));
  // The last post, Post359, shows that the final slice was built with its child too.
  EXPECT_NE(nullptr, e->Find("Post" + std::to_string(count - 1) + "/Lamp"));
  EXPECT_EQ(e->activeScene().objectCount(), 2 * count);
}
