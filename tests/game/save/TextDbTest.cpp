/*
 * Exercises TextDb mostly through real files in a temporary folder: a store is filled with
 * SetValue, Save writes its text and, given a password, a digest, and a store on the same path
 * reads it back with Load. Load and Save answer with an empty string on success and an error text
 * otherwise, so the tests compare strings instead of booleans. Two tables drive parameterized
 * tests, one for how the reader parses odd text, one for which edits the digest catches. The
 * getter and conversion tests need no file at all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "game/save/TextDb.h"
#include "support/TestEngine.h"

namespace {

using game::TextDbSecure::TextDb;

constexpr const char* kPassword = "test-pass:word/23chars!";

// The fallback text keeps a file that could not be read distinct from one that is empty.
std::string ReadAll(const std::filesystem::path& p) { return engine::ReadTextFile(p).value_or("<missing>"); }

// Sections and entries flattened to one line, to compare whole stores in one expectation.
std::string Flatten(const TextDb& db) {
  std::string out;
  // Walks the store in its own order, so comparing two flattened stores also compares the order of
  // sections and keys. A section without entries still shows up as its bracketed name.
  for (const auto& [name, section] : db.data()) {
    out += "[" + name + "]";
    for (const auto& [key, value] : section) out += key + "=" + value + ";";
  }
  return out;
}

class TextDbTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Must stay declared after dir, because members are initialized in declaration order and this
  // path is built from it. It is only a path: nothing exists there until a test saves or writes
  // the file.
  std::filesystem::path file = dir.path() / "PlayerData.dat";
};

TEST(TextDbDigest, TextFormIsUpperCaseHexPairsJoinedByDashes) {
  const std::string h = TextDb::hash256("abc");
  // 32 digest bytes give 64 hex digits, and 31 dashes between the pairs bring the length to 95.
  EXPECT_EQ(h.size(), 95u);
  EXPECT_EQ(
      h, "BA-78-16-BF-8F-01-CF-EA-41-41-40-DE-5D-AE-22-23-B0-03-61-A3-96-17-7A-9C-B4-10-FF-61-F2-00-15-AD");
}

TEST_F(TextDbTest, SaveWritesSectionsInInsertionOrderWithDigest) {
  TextDb db(file, kPassword);
  db.SetValue("Zeta", "b", "2");
  db.SetValue("Alpha", "a", "1");
  // Returning to Zeta after Alpha adds to the existing section instead of opening a second one.
  db.SetValue("Zeta", "a", "3");
  db.SetValue("Zeta", "b", "4");  // keeps its place
  ASSERT_EQ(db.Save(true), "");
  // The digest input is the key=value texts run together in store order, without section names or
  // separators, then the password and the bare file name. Here Zeta gives b=4 and a=3, Alpha gives
  // a=1. The Security section that Save appends is not part of it.
  const std::string hash = TextDb::hash256(std::string("b=4a=3a=1") + kPassword + "PlayerData.dat");
  EXPECT_EQ(ReadAll(file), "[Zeta]\nb=4\na=3\n\n[Alpha]\na=1\n\n[Security]\nHash=" + hash + "\n\n");
}

TEST_F(TextDbTest, RoundTripKeepsContentAndOrder) {
  TextDb db(file, kPassword);
  db.SetValue("Garage", "SelectedDrone", "2");
  db.SetValue("Security", "C_Hash", "123");
  db.SetValue("Profile", "CommanderName", "\u0639\u0644\u06CC \u0631\u0636\u0627");
  db.SetValue("Economy", "Coins", "-5");
  ASSERT_EQ(db.Save(true), "");
  TextDb again(file, kPassword);
  ASSERT_EQ(again.Load(), "");
  // Flatten(db) runs after Save, which has also put the Hash entry into the store in memory, so
  // both sides contain it.
  EXPECT_EQ(Flatten(again), Flatten(db));
}

struct ReadCase {
  const char* name;
  // The text of the file to read, not a path.
  const char* file;
  const char* expected;  // Flatten of the store after Load without a password
};

class TextDbReadTest : public TextDbTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TextDbReadTest, ReadsLeniently) {
  dir.Write("PlayerData.dat", GetParam().file);
  // An empty password turns the digest check off, so the result depends on parsing alone.
  TextDb db(file, "");
  ASSERT_EQ(db.Load(), "");
  EXPECT_EQ(Flatten(db), GetParam().expected);
}

// In RepeatedSectionMergesInFirstPlace the second [A] resumes the first: x=9 replaces x=1 where it
// stood and z=3 follows it, all ahead of [B]. In WindowsAndOldMacLineEnds a lone carriage return
// ends a line too, so b=2 and c=3 are separate entries. The lambda turns the name field into the
// test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextDbReadTest,
    ::testing::Values(
        ReadCase{"EntriesBeforeFirstSectionIgnored", "a=1\n[S]\nb=2\n", "[S]b=2;"},
        ReadCase{"RepeatedSectionMergesInFirstPlace", "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nx=9\n",
                 "[A]x=9;z=3;[B]y=2;"},
        ReadCase{"WhiteSpaceAroundKeyAndValueDropped", "[S]\n  key  =  two words  \n", "[S]key=two words;"},
        ReadCase{"SecondEqualsBelongsToValue", "[S]\nk=a=b\n", "[S]k=a=b;"},
        ReadCase{"TrailingEqualsGivesEmptyValue", "[S]\nk=\n", "[S]k=;"},
        ReadCase{"LineWithoutEqualsIgnored", "[S]\njust text\nk=v\n", "[S]k=v;"},
        ReadCase{"SpacesInsideBracketsBelongToName", "[ My Section ]\nk=v\n", "[ My Section ]k=v;"},
        ReadCase{"CommentsAndBlankLinesSkipped", "; note\n# note\n\n[S]\n;k=1\n#k=2\n   \nk=3\n", "[S]k=3;"},
        ReadCase{"WindowsAndOldMacLineEnds", "[S]\r\na=1\r\nb=2\rc=3", "[S]a=1;b=2;c=3;"},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\nk=v\n", "[S]k=v;"},
        ReadCase{"IndentedSectionLine", "   [S]   \nk=v\n", "[S]k=v;"},
        ReadCase{"EmptySectionKept", "[Empty]\n[S]\nk=v\n", "[Empty][S]k=v;"}),
    [](const auto& info) { return std::string(info.param.name); });

// A valid file, then one edit: which edits the digest catches.
struct TamperCase {
  const char* name;
  // Only the first occurrence in the saved file is replaced.
  const char* from;
  const char* to;
  const char* expected;
};

class TextDbTamperTest : public TextDbTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TextDbTamperTest, DigestDecides) {
  {
    TextDb db(file, kPassword);
    db.SetValue("Economy", "Coins", "100");
    db.SetValue("Economy", "Diamonds", "5");
    db.SetValue("Security", "C_Hash", "77");
    ASSERT_EQ(db.Save(true), "");
  }
  std::string text = ReadAll(file);
  const size_t at = text.find(GetParam().from);
  // Stops a case whose text is not in the saved file; replace would throw on npos.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::strlen(GetParam().from), GetParam().to);
  dir.Write("PlayerData.dat", text);
  TextDb db(file, kPassword);
  EXPECT_EQ(db.Load(), GetParam().expected);
  // A rejected file must leave nothing behind in the store, while an accepted one must really have
  // been read.
  if (std::string(GetParam().expected).empty()) {
    EXPECT_FALSE(db.data().empty());
  } else {
    EXPECT_TRUE(db.data().empty());
  }
}

// The digest covers parsed entries, not raw bytes, so added white space passes. C_Hash may change
// because the Security section is left out of the digest. The line break in front of Hash=
// matters: without it the search could stop inside C_Hash=.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextDbTamperTest,
    ::testing::Values(TamperCase{"ValueChanged", "Coins=100", "Coins=999", TextDb::kSecurityProblem},
                      TamperCase{"KeyChanged", "Diamonds=5", "Diamond=5", TextDb::kSecurityProblem},
                      TamperCase{"OrderChanged", "Coins=100\nDiamonds=5", "Diamonds=5\nCoins=100",
                                 TextDb::kSecurityProblem},
                      TamperCase{"HashRemoved", "\nHash=", "\nHush=", TextDb::kSecurityProblem},
                      TamperCase{"HashAltered", "\nHash=", "\nHash=0", TextDb::kSecurityProblem},
                      TamperCase{"OtherSecurityValueChanged", "C_Hash=77", "C_Hash=78", ""},
                      TamperCase{"WhiteSpaceAdded", "Coins=100", "  Coins = 100  ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With a password set, an absent or empty digest counts as a failed check, even for an empty file.
TEST_F(TextDbTest, PasswordRejectsFilesWithoutDigest) {
  for (const char* text : {"", "[Economy]\nCoins=1\n", "[Economy]\nCoins=1\n[Security]\nHash=\n"}) {
    dir.Write("PlayerData.dat", text);
    TextDb db(file, kPassword);
    EXPECT_EQ(db.Load(), TextDb::kSecurityProblem) << text;
    EXPECT_TRUE(db.data().empty());
  }
}

TEST_F(TextDbTest, CopyUnderAnotherNameIsRejected) {
  TextDb db(file, kPassword);
  db.SetValue("Economy", "Coins", "100");
  ASSERT_EQ(db.Save(true), "");
  // The copy has identical bytes, but the file name is part of the digest input, so it fails under
  // its new name. The password is part of it too, as the second load shows.
  std::filesystem::copy_file(file, dir.path() / "Other.dat");
  TextDb copy(dir.path() / "Other.dat", kPassword);
  EXPECT_EQ(copy.Load(), TextDb::kSecurityProblem);
  TextDb wrongPassword(file, "another password");
  EXPECT_EQ(wrongPassword.Load(), TextDb::kSecurityProblem);
}

TEST_F(TextDbTest, EmptyPasswordWritesNoDigestAndLoadsAnyFile) {
  TextDb db(file, "");
  db.SetValue("S", "k", "v");
  ASSERT_EQ(db.Save(true), "");
  EXPECT_EQ(ReadAll(file), "[S]\nk=v\n\n");
  dir.Write("PlayerData.dat", "[S]\nk=edited\n");
  TextDb again(file, "");
  EXPECT_EQ(again.Load(), "");
  EXPECT_EQ(again.GetValue("S", "k", "-"), "edited");
}

TEST_F(TextDbTest, MissingOrUnreadableFileIsNotFound) {
  TextDb missing(file, kPassword);
  EXPECT_EQ(missing.Load(), TextDb::kFileNotFound);
  EXPECT_TRUE(missing.data().empty());

  std::filesystem::create_directories(file);  // exists, but cannot be read as a file
  TextDb unreadable(file, kPassword);
  // Put in before Load to show that a failed load also clears what the store already held.
  unreadable.SetValue("S", "k", "v");
  engine::LogCapture log;
  EXPECT_EQ(unreadable.Load(), TextDb::kFileNotFound);
  EXPECT_TRUE(unreadable.data().empty());
  EXPECT_TRUE(log.Contains("cannot be read"));
}

TEST_F(TextDbTest, SaveWithoutOverwriteKeepsAnExistingFile) {
  dir.Write("PlayerData.dat", "[Old]\nk=v\n");
  TextDb db(file, "");
  db.SetValue("New", "k", "v");
  EXPECT_EQ(db.Save(false), TextDb::kFileAlreadyExists);
  EXPECT_EQ(ReadAll(file), "[Old]\nk=v\n");
  std::filesystem::remove(file);
  // The same call succeeds once the path is free: the flag only matters when a file exists.
  EXPECT_EQ(db.Save(false), "");
  EXPECT_EQ(ReadAll(file), "[New]\nk=v\n\n");
}

TEST_F(TextDbTest, FailedWriteReportsAndKeepsMemory) {
  dir.Write("blocker", "a file where a folder should be");
  // The parent of this path is a regular file, so the write cannot succeed.
  TextDb db(dir.path() / "blocker" / "PlayerData.dat", kPassword);
  db.SetValue("Economy", "Coins", "5");
  engine::LogCapture log;
  const std::string result = db.Save(true);
  EXPECT_NE(result, "");
  EXPECT_EQ(db.GetValue("Economy", "Coins", ""), "5");
  // The digest is stored in memory before the write is attempted, so it is present although
  // nothing reached the disk.
  EXPECT_EQ(db.GetValue("Security", "Hash", "").size(), 95u);
}

// Values the file cannot hold as they are would fail the digest on the next start and wipe the
// whole save; they are stored as the reader will read them back.
TEST_F(TextDbTest, ValuesAreStoredAsTheFileReadsThemBack) {
  TextDb db(file, kPassword);
  // The inner line break becomes one space and the outer white space is dropped, which leaves "Ali
  // Reza".
  db.SetValue("Profile", "CommanderName", "  Ali\nReza\r\n ");
  db.SetValue("Profile", "Motto", " x=y ");
  // Checked before Save: SetValue itself normalizes, so the digest is computed over the same text
  // the reader will produce.
  EXPECT_EQ(db.GetValue("Profile", "CommanderName", ""), "Ali Reza");
  ASSERT_EQ(db.Save(true), "");
  TextDb again(file, kPassword);
  ASSERT_EQ(again.Load(), "");
  EXPECT_EQ(again.GetValue("Profile", "CommanderName", ""), "Ali Reza");
  EXPECT_EQ(again.GetValue("Profile", "Motto", ""), "x=y");
}

TEST_F(TextDbTest, KeysTheFileCannotHoldAreRefused) {
  TextDb db(file, kPassword);
  engine::LogCapture log;
  // Each key would read back differently: an equals sign or line break cuts it short, a leading
  // space is trimmed, # and ; start a comment, and [ looks like a section line.
  for (const char* key : {"a=b", "a\nb", " a", "#a", ";a", "[a"}) db.SetValue("S", key, "v");
  db.SetValue("Bad\nSection", "k", "v");
  // A refused entry does not leave an empty section behind either.
  EXPECT_TRUE(db.data().empty());
  // One error per refusal: six keys and one section name.
  EXPECT_EQ(log.errors(), 7);
}

TEST(TextDbGetters, MissingKeysGiveTheDefault) {
  TextDb db("unused.dat", "");
  db.SetValue("S", "k", "12");
  EXPECT_EQ(db.GetValue("S", "missing", "d"), "d");
  EXPECT_EQ(db.GetValue("Missing", "k", "d"), "d");
  EXPECT_EQ(db.GetValueInt("S", "k", -1), 12);
  EXPECT_EQ(db.GetValueInt("S", "missing", -1), -1);
}

TEST(TextDbGetters, ConversionsFallBackOnAnythingUnparsable) {
  struct IntCase {
    const char* text;
    int64_t i32, u32, byte, i64;  // expected with defaults -1 (int), 7 (unsigned), 9 (byte), -3 (long)
  };
  // Each type falls back on its own range: 256 fits all but the byte, which gives 9, and
  // 2147483648 is one too many for int, which gives -1, yet still fits unsigned. Trailing
  // characters reject the whole text, so 12abc does not become 12.
  const IntCase cases[] = {
      {"42", 42, 42, 42, 42},
      {" -7 ", -7, 7, 9, -7},
      {"+5", 5, 5, 5, 5},
      {"-0", 0, 0, 0, 0},
      {"", -1, 7, 9, -3},
      {"abc", -1, 7, 9, -3},
      {"1.5", -1, 7, 9, -3},
      {"12abc", -1, 7, 9, -3},
      {"+-5", -1, 7, 9, -3},
      {"255", 255, 255, 255, 255},
      {"256", 256, 256, 9, 256},
      {"2147483647", 2147483647, 2147483647, 9, 2147483647},
      {"2147483648", -1, 2147483648, 9, 2147483648},
      {"-2147483648", -2147483648LL, 7, 9, -2147483648LL},
      {"4294967296", -1, 7, 9, 4294967296},
      {"-9223372036854775808", -1, 7, 9, INT64_MIN},
      {"9223372036854775808", -1, 7, 9, -3},
      {"99999999999999999999", -1, 7, 9, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextDb::toInt32(c.text, -1), c.i32);
    EXPECT_EQ(TextDb::toUInt32(c.text, 7), c.u32);
    EXPECT_EQ(TextDb::toByte(c.text, 9), c.byte);
    EXPECT_EQ(TextDb::toLong(c.text, -3), c.i64);
  }
  EXPECT_FLOAT_EQ(TextDb::toFloat(" 1.5 ", 0), 1.5f);
  EXPECT_FLOAT_EQ(TextDb::toFloat("-2.25", 0), -2.25f);
  EXPECT_FLOAT_EQ(TextDb::toFloat("+3", 0), 3.0f);
  EXPECT_FLOAT_EQ(TextDb::toFloat("1e3", 0), 1000.0f);
  // nan and inf are refused although common parsers accept them, and 1e99 is beyond the range of
  // float.
  for (const char* bad : {"", "abc", "nan", "inf", "1e99", "1.5x", "+-1"})
    EXPECT_EQ(TextDb::toFloat(bad, 4.0f), 4.0f) << bad;
}

}  // namespace
