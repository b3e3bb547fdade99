// Bounded random files for the reader (run in every build, also under the sanitizers): random
// bytes, and a valid save mutated byte by byte. No input may crash it, a failed load leaves the
// store empty, and a file it accepts must carry exactly the content that was digested.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "game/save/TextDb.h"
#include "support/TestEngine.h"

namespace {

using game::TextDbSecure::TextDb;

constexpr const char* kFuzzPassword = "fuzz-password-23-chars!";

class TextDbFuzz : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetMinLevel(engine::LogLevel::Error); }
  void TearDown() override { engine::Log::SetMinLevel(engine::LogLevel::Info); }
  std::string LoadText(const std::string& text, const char* password, TextDb& db) {
    // A new file each time: truncating one in place makes ext4 flush it to disk on close.
    std::filesystem::remove(file);
    dir.Write("PlayerData.dat", text);
    db = TextDb(file, password);
    return db.Load();
  }
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "PlayerData.dat";
};

TEST_F(TextDbFuzz, RandomBytes) {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> length(0, 400);
  // Biased towards the characters the reader looks for.
  const std::string alphabet = "[]=;#\n\r \t abcSecurityHash\xEF\xBB\xBF\xFF";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 4000; ++round) {
    std::string text(static_cast<size_t>(length(rng)), '\0');
    for (char& c : text) c = alphabet[pick(rng)];
    TextDb db("", "");
    const std::string open = LoadText(text, "", db);
    ASSERT_EQ(open, "");
    // What was read can be written and read again (written without a disk flush: this is
    // about the text, not about durability).
    TextDb again("", "");
    ASSERT_EQ(LoadText(db.Serialize(), "", again), "");

    const std::string guarded = LoadText(text, kFuzzPassword, db);
    ASSERT_TRUE(guarded == TextDb::kSecurityProblem) << guarded;
    ASSERT_TRUE(db.data().empty());
  }
}

TEST_F(TextDbFuzz, MutatedSaves) {
  TextDb original(file, kFuzzPassword);
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    original.SetValue(i % 3 ? "Economy" : "Upgrades", std::string("K").append(n), std::to_string(i * 37));
  }
  original.SetValue("Security", "C_Hash", "12345");
  ASSERT_EQ(original.Save(true), "");
  const std::string valid = engine::ReadTextFile(file).value();
  const std::string digested = original.BuildHashInput();

  std::mt19937 rng(2);
  std::uniform_int_distribution<int> edits(1, 4);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string special = "[]=;#\n\r ";
  std::uniform_int_distribution<size_t> pickSpecial(0, special.size() - 1);
  int accepted = 0;
  for (int round = 0; round < 6000; ++round) {
    std::string text = valid;
    for (int e = edits(rng); e > 0 && !text.empty(); --e) {
      std::uniform_int_distribution<size_t> at(0, text.size() - 1);
      const size_t p = at(rng);
      switch (byte(rng) % 4) {
        case 0:
          text[p] = static_cast<char>(byte(rng));
          break;
        case 1:
          text[p] = special[pickSpecial(rng)];
          break;
        case 2:
          text.erase(p, 1);
          break;
        default:
          text.insert(p, 1, special[pickSpecial(rng)]);
          break;
      }
    }
    TextDb db("", "");
    const std::string result = LoadText(text, kFuzzPassword, db);
    if (result.empty()) {
      ++accepted;
      ASSERT_EQ(db.BuildHashInput(), digested) << text;
    } else {
      ASSERT_EQ(result, TextDb::kSecurityProblem);
      ASSERT_TRUE(db.data().empty());
    }
  }
  // Edits of white space, comments and the integrity fields pass; most edits are caught.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, 6000);
}

}  // namespace
