/*
 * Implements the DataNode handle by keeping a yaml-cpp node alive in the handle's own byte buffer
 * and forwarding calls to it. Constructors build that node with placement new and the destructor
 * ends it; in between, Yaml::Of views the bytes as the parser's node and Yaml::From wraps a parser
 * node as a handle. Iterators follow the same scheme with the parser's const_iterator, reached
 * through It. The number templates have their bodies here, so the types they serve are
 * instantiated explicitly.
 */
#include "engine/assets/DataNode.h"

#include <memory>
#include <new>

#include "engine/assets/YamlData.h"

namespace engine {

namespace {

using Yaml = DataNodeYaml;

// The buffer is declared as bytes, so std::launder is needed to get a usable pointer to the
// iterator that placement new put there. Valid only between the construction and the destruction
// of that iterator.
const YAML::const_iterator& It(const unsigned char* storage) {
  return *std::launder(reinterpret_cast<const YAML::const_iterator*>(storage));
}
YAML::const_iterator& It(unsigned char* storage) {
  return *std::launder(reinterpret_cast<YAML::const_iterator*>(storage));
}

}  // namespace

DataNode::DataNode() { new (storage_) YAML::Node(); }
DataNode::DataNode(const DataNode& other) { new (storage_) YAML::Node(Yaml::Of(other)); }
// A handle takes the other's data; the parser's own assignment would instead overwrite the data
// this handle shares with others.
DataNode& DataNode::operator=(const DataNode& other) {
  if (this != &other) {
    YAML::Node copy(Yaml::Of(other));
    // The old node must end before its bytes are reused, or its share of the data would never be
    // released. The data itself lives on while other handles share it.
    std::destroy_at(&Yaml::Of(*this));
    new (storage_) YAML::Node(copy);
  }
  return *this;
}
DataNode::~DataNode() { std::destroy_at(&Yaml::Of(*this)); }

DataNode::operator bool() const { return Yaml::Of(*this).IsDefined(); }
bool DataNode::IsNull() const { return Yaml::Of(*this).IsNull(); }
bool DataNode::IsScalar() const { return Yaml::Of(*this).IsScalar(); }
bool DataNode::IsSequence() const { return Yaml::Of(*this).IsSequence(); }
bool DataNode::IsMap() const { return Yaml::Of(*this).IsMap(); }
const std::string& DataNode::Scalar() const { return Yaml::Of(*this).Scalar(); }
size_t DataNode::size() const { return Yaml::Of(*this).size(); }
DataNode DataNode::operator[](size_t index) const { return Yaml::From(Yaml::Of(*this)[index]); }
int DataNode::Line() const { return LineOf(Yaml::Of(*this)); }

// Numbers are read by the parser's own conversions, so that the data files accept exactly what they
// always have (hex and octal integers, ".inf", range checks).
template <class T>
bool DataNode::Decode(T& out) const {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  // decode reports failure by returning false, where Node::as would throw; this lets a codec raise
  // its own error with the file, the line and the text it got.
  return YAML::convert<T>::decode(Yaml::Of(*this), out);
}

template <class T>
DataNode DataNode::Number(T value) {
  static_assert(std::is_arithmetic_v<T>);
  return Yaml::From(YAML::Node(value));
}

// Other source files see only the declarations, so an arithmetic type not listed below compiles
// there but fails to link. bool gets Number alone, since Decode<bool> would trip its
// static_assert.
#define PAHPAD_DATA_NODE_NUMBER(T)             \
  template bool DataNode::Decode<T>(T&) const; \
  template DataNode DataNode::Number<T>(T);
PAHPAD_DATA_NODE_NUMBER(char)
PAHPAD_DATA_NODE_NUMBER(signed char)
PAHPAD_DATA_NODE_NUMBER(unsigned char)
PAHPAD_DATA_NODE_NUMBER(short)
PAHPAD_DATA_NODE_NUMBER(unsigned short)
PAHPAD_DATA_NODE_NUMBER(int)
PAHPAD_DATA_NODE_NUMBER(unsigned int)
PAHPAD_DATA_NODE_NUMBER(long)
PAHPAD_DATA_NODE_NUMBER(unsigned long)
PAHPAD_DATA_NODE_NUMBER(long long)
PAHPAD_DATA_NODE_NUMBER(unsigned long long)
PAHPAD_DATA_NODE_NUMBER(float)
PAHPAD_DATA_NODE_NUMBER(double)
PAHPAD_DATA_NODE_NUMBER(long double)
#undef PAHPAD_DATA_NODE_NUMBER
template DataNode DataNode::Number<bool>(bool);

DataNode DataNode::Null() { return Yaml::From(YAML::Node(YAML::NodeType::Null)); }
DataNode DataNode::Text(const std::string& text) { return Yaml::From(YAML::Node(text)); }
DataNode DataNode::Sequence() { return Yaml::From(YAML::Node(YAML::NodeType::Sequence)); }
DataNode DataNode::Map() { return Yaml::From(YAML::Node(YAML::NodeType::Map)); }
// The sequence shares the element's data rather than copying it, so a later change made through
// the element's handle shows in the sequence too.
void DataNode::Append(const DataNode& element) { Yaml::Of(*this).push_back(Yaml::Of(element)); }
void DataNode::SetFlow() { Yaml::Of(*this).SetStyle(YAML::EmitterStyle::Flow); }
void DataNode::Set(const std::string& key, const DataNode& value) { Yaml::Of(*this)[key] = Yaml::Of(value); }

static_assert(sizeof(YAML::const_iterator) <= sizeof(DataNode::Iterator) &&
                  alignof(YAML::const_iterator) <= alignof(DataNode::Iterator),
              "DataNode::Iterator's storage must hold the parser's iterator");

DataNode::Iterator::Iterator() { new (storage_) YAML::const_iterator(); }
DataNode::Iterator::Iterator(const Iterator& other) {
  new (storage_) YAML::const_iterator(It(other.storage_));
}
DataNode::Iterator& DataNode::Iterator::operator=(const Iterator& other) {
  // Plain assignment is right here, unlike for nodes: it moves this iterator's position and leaves
  // the data alone.
  It(storage_) = It(other.storage_);
  return *this;
}
DataNode::Iterator::~Iterator() { std::destroy_at(&It(storage_)); }

DataNode::Entry DataNode::Iterator::operator*() const {
  const YAML::detail::iterator_value v = *It(storage_);
  // The parser's value is both a node and a key/value pair, and just one of the two is defined.
  // For {a: 1} the pair is set, giving key a and value 1; for [5, 6] the pair is undefined and the
  // first element gives a null key and value 5.
  if (v.first || v.second) return {Yaml::From(v.first), Yaml::From(v.second)};
  return {DataNode(), Yaml::From(v)};  // a sequence's element
}
DataNode::Iterator& DataNode::Iterator::operator++() {
  ++It(storage_);
  return *this;
}
bool DataNode::Iterator::operator==(const Iterator& other) const {
  return It(storage_) == It(other.storage_);
}

DataNode::Iterator DataNode::begin() const {
  Iterator it;
  // The default constructor already put a live parser iterator in the storage, so the position is
  // assigned; a second placement new would skip the first one's destructor.
  It(it.storage_) = Yaml::Of(*this).begin();
  return it;
}
DataNode::Iterator DataNode::end() const {
  Iterator it;
  It(it.storage_) = Yaml::Of(*this).end();
  return it;
}

}  // namespace engine
