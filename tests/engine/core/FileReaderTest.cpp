// Reading files whole: what is not a regular file is refused at once, with the reason, and
// nothing is thrown; the readers of scene data, pictures and input scripts go through it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/FileReader.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/YamlData.h"
#include "engine/input/InputScript.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace {

using engine::ReadWholeFile;

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("file.txt", "some text\n");
    std::filesystem::create_directories(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop", dir.path() / "loop");
    std::filesystem::create_symlink("file.txt", dir.path() / "link.txt");
  }
  std::filesystem::path At(const char* name) const { return dir.path() / name; }
  test::TempDir dir;
};

TEST_F(FileReaderTest, EveryKindOfNameGivesItsContentOrItsReason) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: refused
    const char* reason;
  };
  const Case cases[] = {
      {"file.txt", "some text\n", ""},
      {"link.txt", "some text\n", ""},
      {"missing.txt", nullptr, "does not exist"},
      {"folder", nullptr, "is a folder, not a file"},
      {"fifo", nullptr, "is a FIFO, not a file"},  // at once: no writer is waited for
      {"loop", nullptr, "cannot be read: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::FileReadResult r = ReadWholeFile(At(c.name));
    EXPECT_EQ(r.content.has_value(), c.content != nullptr);
    if (c.content) EXPECT_EQ(*r.content, c.content);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.missing, std::string(c.name) == "missing.txt");
    EXPECT_EQ(engine::IsRegularFile(At(c.name)), c.content != nullptr);
    EXPECT_EQ(engine::WhyNotRegularFile(At(c.name)), c.reason);
  }
  EXPECT_EQ(ReadWholeFile("/dev/zero").reason, "is a device, not a file");
}

TEST_F(FileReaderTest, AFileOverTheBoundIsRefusedUnread) {
  const engine::FileReadResult r = ReadWholeFile(At("file.txt"), 4);
  EXPECT_FALSE(r);
  EXPECT_TRUE(r.tooLarge);
  EXPECT_EQ(r.reason, "is larger than 4 bytes");
  EXPECT_TRUE(ReadWholeFile(At("file.txt"), 10));
}

// The readers that used to wait on a FIFO for ever, throw past their caller on a link loop, or
// abort on a folder: each now refuses the name with its reason.
TEST_F(FileReaderTest, DataFilesPicturesAndScriptsRefuseWhatIsNoFile) {
  for (const char* name : {"fifo", "loop", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(engine::ParseYamlFile(At(name), name), engine::DataError);
    EXPECT_EQ(engine::Texture::Load(At(name), false), nullptr);
    EXPECT_THROW(engine::InputScript::Load(At(name)), engine::DataError);
  }
  try {
    engine::InputScript::Load(At("fifo"));
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("is a FIFO, not a file"), std::string::npos) << e.what();
  }
}

}  // namespace
