// The node the field codecs read and write: what it accepts as numbers, how it walks a file, what
// it writes back, and how its handles share data.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/DataNode.h"
#include "engine/assets/YamlData.h"

namespace {

using engine::AsData;
using engine::AsYaml;
using engine::DataNode;

DataNode Parse(const std::string& text) { return AsData(YAML::Load(text)); }

// Numbers are accepted exactly as the parser's own conversions accept them.
template <class T>
void ExpectSameAcceptance(const std::string& text) {
  const YAML::Node yaml = YAML::Load(text);
  T fromYaml{}, fromData{};
  const bool yamlTakes = YAML::convert<T>::decode(yaml, fromYaml);
  const bool dataTakes = AsData(yaml).Decode(fromData);
  EXPECT_EQ(yamlTakes, dataTakes) << text << " as " << typeid(T).name();
  if (yamlTakes && dataTakes && !std::isnan(static_cast<double>(fromYaml))) {
    EXPECT_EQ(fromYaml, fromData) << text << " as " << typeid(T).name();
  }
}

TEST(DataNodeTest, NumbersAreAcceptedAsTheParserAcceptsThem) {
  for (const std::string text :
       {"12", "-1", "0x1F", "0o17", "255", "256", "70000", "1.5", "1e3", ".inf", "-.inf", ".nan", "abc",
        "12abc", "", "~", "[1, 2]", "{a: 1}", "99999999999999999999"}) {
    ExpectSameAcceptance<int>(text);
    ExpectSameAcceptance<unsigned char>(text);
    ExpectSameAcceptance<short>(text);
    ExpectSameAcceptance<unsigned int>(text);
    ExpectSameAcceptance<long long>(text);
    ExpectSameAcceptance<uint64_t>(text);
    ExpectSameAcceptance<float>(text);
    ExpectSameAcceptance<double>(text);
  }
  // A few worked by hand.
  int i = 0;
  EXPECT_TRUE(Parse("0x1F").Decode(i));
  EXPECT_EQ(31, i);
  unsigned u = 7;
  EXPECT_FALSE(Parse("-1").Decode(u));
  float f = 0;
  EXPECT_TRUE(Parse("1e3").Decode(f));
  EXPECT_FLOAT_EQ(1000, f);
  EXPECT_TRUE(Parse(".inf").Decode(f));
  EXPECT_TRUE(std::isinf(f));
  EXPECT_FALSE(Parse("[1, 2]").Decode(f));
}

TEST(DataNodeTest, AMapIsWalkedInFileOrderWithKeysValuesAndLines) {
  const DataNode map = Parse("speed: 4\nlist: [2, 3]\nempty:\n");
  ASSERT_TRUE(map.IsMap());
  EXPECT_EQ(3u, map.size());
  std::vector<std::string> keys;
  std::vector<int> lines;
  for (const DataNode::Entry& e : map) {
    keys.push_back(e.key.Scalar());
    lines.push_back(e.key.Line());
  }
  EXPECT_EQ((std::vector<std::string>{"speed", "list", "empty"}), keys);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), lines);
  auto it = map.begin();
  EXPECT_EQ("4", (*it).value.Scalar());
  ++it;
  const DataNode list = (*it).value;
  ASSERT_TRUE(list.IsSequence());
  EXPECT_EQ(2u, list.size());
  EXPECT_EQ("3", list[1].Scalar());
  EXPECT_EQ(2, list[1].Line());
  EXPECT_FALSE(list[2]);  // past the end
  ++it;
  EXPECT_TRUE((*it).value.IsNull());
  ++it;
  EXPECT_TRUE(it == map.end());
}

TEST(DataNodeTest, ASequenceIsWalkedElementByElementWithNullKeys) {
  std::vector<std::string> seen;
  for (const DataNode::Entry& e : Parse("- a\n- b\n- c\n")) {
    EXPECT_TRUE(e.key.IsNull());
    seen.push_back(e.value.Scalar() + "@" + std::to_string(e.value.Line()));
  }
  EXPECT_EQ((std::vector<std::string>{"a@1", "b@2", "c@3"}), seen);
  EXPECT_TRUE(DataNode().IsNull());
  EXPECT_EQ(0, DataNode().Line());  // built in code
}

TEST(DataNodeTest, BuiltNodesWriteBackAsYaml) {
  DataNode list = DataNode::Sequence();
  list.Append(DataNode::Number(1));
  list.Append(DataNode::Number(2.5f));
  list.Append(DataNode::Text("x"));
  list.SetFlow();
  DataNode map = DataNode::Map();
  map.Set("count", DataNode::Number(12));
  map.Set("on", DataNode::Number(true));
  map.Set("offset", list);
  map.Set("target", DataNode::Null());
  map.Set("count", DataNode::Number(13));  // set again: replaced, not added
  EXPECT_EQ("count: 13\non: true\noffset: [1, 2.5, x]\ntarget: ~", YAML::Dump(AsYaml(map)));
}

// Assigning a handle makes it name other data; the data it named before stays as it was for every
// other handle (the parser's own assignment would overwrite it).
TEST(DataNodeTest, AssigningAHandleLeavesTheDataItNamedAlone) {
  const DataNode file = Parse("a: 1\nb: 2\n");
  DataNode a = (*file.begin()).value;
  const DataNode b = (*++file.begin()).value;
  DataNode copy = a;
  EXPECT_EQ("1", copy.Scalar());
  a = b;
  EXPECT_EQ("2", a.Scalar());
  EXPECT_EQ("1", copy.Scalar());
  EXPECT_EQ("a: 1\nb: 2", YAML::Dump(AsYaml(file)));
  a = a;
  EXPECT_EQ("2", a.Scalar());
}

}  // namespace
