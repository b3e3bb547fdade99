#pragma once
// One node of a parsed data file (scene, template, material, sprite description) as the field
// codecs see it, and the nodes they build when fields are written back. The parser behind it
// belongs to the assets layer and stays out of this header: code that declares fields compiles
// against no parser.
//
// A node is a handle, like the parser's own: copies share the file's data, and assigning one node
// to another makes it name the other's data. The parser's node lives inside the handle (no
// allocation per node: a scene load reads tens of thousands of fields).
#include <cstddef>
#include <string>
#include <type_traits>

namespace engine {

class DataNode {
 public:
  // A null node ("~", or a key with nothing after it).
  DataNode();
  DataNode(const DataNode& other);
  DataNode& operator=(const DataNode& other);
  ~DataNode();

  // ---- reading ----
  // False for a node the file does not hold (a key it never names, an element past the end).
  explicit operator bool() const;
  bool IsNull() const;
  bool IsScalar() const;
  bool IsSequence() const;
  bool IsMap() const;
  // The text of a scalar as written ("12", "true", "Drones/Kamikaze").
  const std::string& Scalar() const;
  // Elements of a sequence, entries of a map.
  size_t size() const;
  // The element at index of a sequence. Past its end the node is undefined: only its truth may
  // be asked (a kind test throws, as the parser's own node does).
  DataNode operator[](size_t index) const;
  // Line in the file, 1-based; 0 when unknown (a node built in code, one the file lacks).
  int Line() const;
  // The scalar read as a number; false (out unchanged or partly set, as the parser leaves it) when
  // the node is no scalar or its text is no number of T's kind and range. bool is no number here:
  // its codec reads the text itself.
  template <class T>
  bool Decode(T& out) const;

  // A map's entries in file order (key and value); a sequence's elements (each as value, with a
  // null key).
  struct Entry;
  class Iterator {
   public:
    Iterator(const Iterator& other);
    Iterator& operator=(const Iterator& other);
    ~Iterator();
    Entry operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const;

   private:
    friend class DataNode;
    Iterator();
    alignas(void*) unsigned char storage_[64];
  };
  Iterator begin() const;
  Iterator end() const;

  // ---- building (fields written back) ----
  static DataNode Null();
  static DataNode Text(const std::string& text);
  template <class T>
  static DataNode Number(T value);
  static DataNode Sequence();
  static DataNode Map();
  // Sequences: adds an element at the end; written on one line ([1, 2, 3]) once SetFlow is called.
  void Append(const DataNode& element);
  void SetFlow();
  // Maps: sets the value under key (added when new).
  void Set(const std::string& key, const DataNode& value);

 private:
  friend struct DataNodeYaml;
  struct Unset {};
  explicit DataNode(Unset) {}
  alignas(void*) unsigned char storage_[64];
};

struct DataNode::Entry {
  DataNode key;
  DataNode value;
};

}  // namespace engine
