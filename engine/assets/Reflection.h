/*
 * Turns named member pointers into functions that read, write, copy and compare a field, with the
 * Codec specialization picked at compile time from the field's type. MakeField ties a member to
 * its codec; RecordBuilder keeps the results typed for nested records, while TypeBuilder wraps
 * them to take a Component and stores them in the ComponentType that RegisterComponent adds to the
 * registry. References to other objects are merely queued in the ReadContext while reading, and
 * have to be resolved once the objects exist. When cloning, the CloneContext redirects them into
 * the copy.
 */
#pragma once
// Field reflection: how each kind of field is read from scene data, written back, copied when an
// object is cloned (with references remapped into the clone) and compared with its default.
//
// A component declares its fields once:
//
//   class Spinner : public Component {
//    public:
//     float speed = 90;
//     Ref<GameObject> target;
//     static void Reflect(TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Field("target", &Spinner::target);
//     }
//   };
//
// Supported field types: bool, integers, float, double, std::string, Vec2/3/4, Quat (written as
// Euler degrees), Color (list of 3 or 4 numbers or "#RRGGBB[AA]"), enums (by name when the enum
// has an EnumNamesOf() found by lookup, else by number), std::vector of any supported type,
// records (structs with a static Reflect(RecordBuilder<R>&)), Ref<GameObject> and Ref<Component
// type> (a path in the file), TemplateRef (a resource path) and AssetRef<T> (an asset path).
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/DataNode.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Assets;

// A broken data file: which file, which line (1-based, 0 when unknown) and what was expected.
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

class ReadContext {
 public:
  ReadContext(std::string file, Assets* assets) : file_(std::move(file)), assets_(assets) {}
  const std::string& file() const { return file_; }
  Assets* assets() const { return assets_; }

  // Throws DataError with the line of at. Codecs rely on it not returning: the code after a failed
  // check goes on as if the check had held.
  [[noreturn]] void Fail(const DataNode& at, const std::string& message) const;
  // A reference to resolve once the whole file is built; bind returns false when the object found
  // lacks what the field needs.
  void AddReference(const DataNode& at, std::string path, std::function<bool(GameObject*)> bind,
                    std::string expected);

  // The line is stored as a number, so an error can still be placed without the node. bind may
  // hold the address of the field it fills, so the field's owner must neither move nor die before
  // bind has been called.
  struct PendingReference {
    int line;
    std::string path;
    std::function<bool(GameObject*)> bind;
    std::string expected;
  };
  std::vector<PendingReference>& references() { return references_; }

 private:
  std::string file_;
  Assets* assets_;
  std::vector<PendingReference> references_;
};

class CloneContext {
 public:
  // The copy of an object inside the cloned tree, or the object itself when it lies outside.
  Object* Remap(Object* original) const {
    // A null original normally has no entry and comes back as null, so an empty reference stays
    // empty in the clone.
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
  // From original to copy. It must hold the whole cloned tree before fields are copied: an object
  // not entered yet is taken for one outside the tree, and the clone would keep pointing at the
  // original.
  std::unordered_map<const Object*, Object*> map;
};

class WriteContext {
 public:
  // Path of a referenced object as the file would name it; empty when it cannot be named.
  std::function<std::string(const GameObject*)> pathOf;
};

// ---- references to templates and assets ----------------------------------------------------
// A template by resource path ("Drones/Kamikaze"); loaded on first use.
struct TemplateRef {
  std::string path;
  Assets* assets = nullptr;
  GameObject* get() const;
  // Not a cheap test: with a path set and assets present, it asks Assets for the template, which
  // may load it.
  explicit operator bool() const { return !path.empty() && get() != nullptr; }
};

template <class T>
struct AssetRef {
  // Kept beside the pointer so that a reference whose asset failed to load is still written back
  // with the same path.
  std::string path;
  std::shared_ptr<T> asset;
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  explicit operator bool() const { return static_cast<bool>(asset); }
};

// ---- codecs ----------------------------------------------------------------------------------
template <class T, class Enable = void>
struct Codec;

// Declared ahead because the concept below names it before its definition.
template <class R>
class RecordBuilder;

// Holds when R has a static Reflect that accepts a RecordBuilder<R>. A component whose Reflect
// takes just a TypeBuilder does not match, so it is not taken for a record.
template <class R>
concept ReflectedRecord = requires(RecordBuilder<R>& b) {
  R::Reflect(b);
};

// The lookup goes by the argument's type, so EnumNamesOf belongs in the enum's own namespace.
// Where it is not found there is no error: the enum is handled by number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNamesOf(e);
};

int LineOf(const DataNode& node);

// The operations on one field with the field's own type hidden, so that fields of different types
// fit in one vector. Owner is the reflected class, even when the member is declared in a base of
// it.
template <class Owner>
struct MemberField {
  std::string key;
  std::string expected;
  std::function<void(Owner&, const DataNode&, ReadContext&)> read;
  std::function<void(const Owner&, DataNode&, WriteContext&)> write;
  std::function<void(Owner&, const Owner&, CloneContext&)> copy;
  std::function<bool(const Owner&, const Owner&)> equal;
};

// F is given by the caller and picks the codec; M is deduced. The functions capture the pointer to
// member, not an object, so one MemberField serves all instances of Owner.
template <class Owner, class F, class M>
MemberField<Owner> MakeField(const char* key, M member) {
  MemberField<Owner> f;
  f.key = key;
  f.expected = Codec<F>::Expected();
  f.read = [member](Owner& o, const DataNode& n, ReadContext& ctx) { Codec<F>::Read(n, o.*member, ctx); };
  f.write = [member](const Owner& o, DataNode& n, WriteContext& ctx) { n = Codec<F>::Write(o.*member, ctx); };
  f.copy = [member](Owner& d, const Owner& s, CloneContext& ctx) {
    Codec<F>::Copy(d.*member, s.*member, ctx);
  };
  f.equal = [member](const Owner& a, const Owner& b) { return Codec<F>::Equal(a.*member, b.*member); };
  return f;
}

template <class R>
class RecordBuilder {
 public:
  template <class F, class B>
  RecordBuilder& Field(const char* key, F B::*member) {
    static_assert(std::is_base_of_v<B, R>);
    fields.push_back(MakeField<R, F>(key, member));
    return *this;
  }
  std::vector<MemberField<R>> fields;
};

template <class R>
const std::vector<MemberField<R>>& RecordFields() {
  // Built on the first call for R and kept for the rest of the program, so Reflect runs once per
  // record type and must not depend on state that changes later.
  static const std::vector<MemberField<R>> fields = [] {
    RecordBuilder<R> b;
    R::Reflect(b);
    // The move is spelled out because a member of a local variable is not moved implicitly on
    // return; without it the vector would be copied.
    return std::move(b.fields);
  }();
  return fields;
}

// Reads a map node into the fields of owner; unknown keys fail with the list of known ones.
template <class Owner>
void ReadFields(Owner& owner, const std::vector<MemberField<Owner>>& fields, const DataNode& map,
                ReadContext& ctx, const std::string& typeName, std::initializer_list<const char*> skip = {});

std::string KnownKeys(const std::vector<std::string>& keys);

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static const char* Expected() {
    // bool has to be tested first, as it counts as an integral type too.
    if constexpr (std::is_same_v<T, bool>)
      return "true or false";
    else if constexpr (std::is_integral_v<T>)
      return "an integer";
    else
      return "a number";
  }
  static void Read(const DataNode& n, T& v, ReadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, std::string("expected ") + Expected());
    if constexpr (std::is_same_v<T, bool>) {
      const std::string& s = n.Scalar();
      // Just these four spellings pass: "True", "yes" or "on" fail with the text quoted in the
      // message.
      if (s == "true" || s == "1")
        v = true;
      else if (s == "false" || s == "0")
        v = false;
      else
        ctx.Fail(n, std::string("expected ") + Expected() + ", got '" + s + "'");
    } else {
      if (!n.Decode(v)) ctx.Fail(n, std::string("expected ") + Expected() + ", got '" + n.Scalar() + "'");
    }
  }
  static DataNode Write(const T& v, WriteContext&) { return DataNode::Number(v); }
  static void Copy(T& d, const T& s, CloneContext&) { d = s; }
  static bool Equal(const T& a, const T& b) { return a == b; }
};

template <>
struct Codec<std::string> {
  static const char* Expected() { return "a text"; }
  static void Read(const DataNode& n, std::string& v, ReadContext& ctx) {
    // A key with nothing after it reads as an empty text, not as an error.
    if (n.IsNull()) {
      v.clear();
      return;
    }
    if (!n.IsScalar()) ctx.Fail(n, "expected a text");
    v = n.Scalar();
  }
  static DataNode Write(const std::string& v, WriteContext&) { return DataNode::Text(v); }
  static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
  static bool Equal(const std::string& a, const std::string& b) { return a == b; }
};

// Vectors of floats of a fixed size.
template <int N>
struct FloatList {
  // Values go to out one by one, so a bad third number leaves the first two already stored when
  // the error is thrown. The error names the line of the bad element, which matters for lists
  // spread over several lines.
  static void Read(const DataNode& n, float* out, ReadContext& ctx, const char* expected) {
    if (!n.IsSequence() || static_cast<int>(n.size()) != N) ctx.Fail(n, std::string("expected ") + expected);
    for (int i = 0; i < N; ++i) {
      if (!n[i].IsScalar() || !n[i].Decode(out[i])) ctx.Fail(n[i], std::string("expected ") + expected);
    }
  }
  static DataNode Write(const float* v) {
    DataNode n = DataNode::Sequence();
    for (int i = 0; i < N; ++i) n.Append(DataNode::Number(v[i]));
    n.SetFlow();
    return n;
  }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static const char* Expected() {
    return N == 2 ? "a list of 2 numbers" : N == 3 ? "a list of 3 numbers" : "a list of 4 numbers";
  }
  static void Read(const DataNode& n, V& v, ReadContext& ctx) {
    // The components of a glm vector lie next to each other, so the address of the first serves as
    // an array of N floats.
    FloatList<N>::Read(n, &v[0], ctx, Expected());
  }
  static DataNode Write(const V& v, WriteContext&) { return FloatList<N>::Write(&v[0]); }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
  static bool Equal(const V& a, const V& b) { return a == b; }
};

template <>
struct Codec<Quat> {
  static const char* Expected() { return "a list of 3 numbers (Euler degrees)"; }
  static void Read(const DataNode& n, Quat& q, ReadContext& ctx) {
    Vec3 e;
    FloatList<3>::Read(n, &e[0], ctx, Expected());
    q = Euler(e);
  }
  static DataNode Write(const Quat& q, WriteContext&) {
    // The angles may differ from those first read, since several Euler triples describe the same
    // orientation.
    Vec3 e = EulerAngles(q);
    return FloatList<3>::Write(&e[0]);
  }
  static void Copy(Quat& d, const Quat& s, CloneContext&) { d = s; }
  // Compares components, so q and -q count as different although they are the same rotation.
  static bool Equal(const Quat& a, const Quat& b) { return a == b; }
};

template <>
struct Codec<Color> {
  static const char* Expected() { return "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""; }
  static void Read(const DataNode& n, Color& c, ReadContext& ctx);
  // Always writes four numbers, whatever form was read: [1, 0.5, 0] takes alpha 1 on reading and
  // is written back as [1, 0.5, 0, 1].
  static DataNode Write(const Color& c, WriteContext&) {
    float v[4] = {c.r, c.g, c.b, c.a};
    return FloatList<4>::Write(v);
  }
  static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
  static bool Equal(const Color& a, const Color& b) { return a == b; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static const char* Expected() {
    return NamedEnum<E> ? "one of the names of the enumeration, or its number" : "an integer";
  }
  static void Read(const DataNode& n, E& v, ReadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, std::string("expected ") + Expected());
    // Names are tried first and must match exactly; a text that matches none falls through to the
    // number below.
    if constexpr (NamedEnum<E>) {
      for (auto& [value, name] : EnumNamesOf(E{}))
        if (n.Scalar() == name) {
          v = value;
          return;
        }
    }
    long long raw;
    if (!n.Decode(raw)) {
      std::string names;
      if constexpr (NamedEnum<E>)
        for (auto& [value, name] : EnumNamesOf(E{})) names += std::string(names.empty() ? "" : ", ") + name;
      ctx.Fail(n, "expected one of: " + names + "; got '" + n.Scalar() + "'");
    }
    v = static_cast<E>(static_cast<U>(raw));
  }
  static DataNode Write(const E& v, WriteContext&) {
    // A value without a name, such as a combination of flags, falls through and is written as a
    // number, which Read accepts as well.
    if constexpr (NamedEnum<E>) {
      for (auto& [value, name] : EnumNamesOf(E{}))
        if (value == v) return DataNode::Text(std::string(name));
    }
    // Widened so that an enum based on char is written in digits rather than as a character.
    return DataNode::Number(static_cast<long long>(v));
  }
  static void Copy(E& d, const E& s, CloneContext&) { d = s; }
  static bool Equal(const E& a, const E& b) { return a == b; }
};

// Name of an enumerator ("" when the enum has no names or the value none).
template <class E>
const char* EnumName(E v) {
  if constexpr (NamedEnum<E>) {
    for (auto& [value, name] : EnumNamesOf(E{}))
      if (value == v) return name;
  }
  return "";
}

template <class T>
struct Codec<std::vector<T>> {
  static const char* Expected() { return "a list"; }
  static void Read(const DataNode& n, std::vector<T>& v, ReadContext& ctx) {
    if (n.IsNull()) {
      v.clear();
      return;
    }
    if (!n.IsSequence()) ctx.Fail(n, std::string("expected a list of ") + Codec<T>::Expected());
    // Emptied before resizing so that all elements start from their defaults. Otherwise a record
    // whose map leaves a key out would keep the value of the element that was there before.
    v.clear();
    v.resize(n.size());  // sized first: references bind to elements that no longer move
    for (size_t i = 0; i < n.size(); ++i) Codec<T>::Read(n[i], v[i], ctx);
  }
  static DataNode Write(const std::vector<T>& v, WriteContext& ctx) {
    DataNode n = DataNode::Sequence();
    for (auto& e : v) n.Append(Codec<T>::Write(e, ctx));
    return n;
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& ctx) {
    // Same as in Read: copying a record touches its declared fields alone, so the rest should
    // start from defaults, not from old elements.
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(d[i], s[i], ctx);
  }
  static bool Equal(const std::vector<T>& a, const std::vector<T>& b) {
    // Must come first, as the loop indexes both vectors up to the size of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Codec<T>::Equal(a[i], b[i])) return false;
    return true;
  }
};

template <ReflectedRecord R>
struct Codec<R> {
  static const char* Expected() { return "a map of fields"; }
  static void Read(const DataNode& n, R& v, ReadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "expected a map of fields");
    // A field the map does not name keeps the value it already has, so a partial map overrides
    // just what it lists.
    ReadFields(v, RecordFields<R>(), n, ctx, "record");
  }
  static DataNode Write(const R& v, WriteContext& ctx) {
    DataNode n = DataNode::Map();
    // Writes the declared fields in order of declaration, including those still at their default.
    for (auto& f : RecordFields<R>()) {
      DataNode child;
      f.write(v, child, ctx);
      n.Set(f.key, child);
    }
    return n;
  }
  static void Copy(R& d, const R& s, CloneContext& ctx) {
    for (auto& f : RecordFields<R>()) f.copy(d, s, ctx);
  }
  static bool Equal(const R& a, const R& b) {
    for (auto& f : RecordFields<R>())
      if (!f.equal(a, b)) return false;
    return true;
  }
};

template <class T>
struct Codec<Ref<T>> {
  static const char* Expected() {
    if constexpr (std::is_same_v<T, GameObject>)
      return "a path to an object";
    else
      return "a path to an object with the component";
  }
  static void Read(const DataNode& n, Ref<T>& v, ReadContext& ctx) {
    // Cleared first, so that a null or empty path, or a reference not resolved yet, leaves the
    // field empty rather than on its old object.
    v.reset();
    if (n.IsNull() || (n.IsScalar() && n.Scalar().empty())) return;
    if (!n.IsScalar()) ctx.Fail(n, std::string("expected ") + Expected());
    // The function below runs after this call has returned, so it keeps the field's address. That
    // is why a vector is sized before its elements are read and must not be resized until the
    // references are resolved.
    Ref<T>* target = &v;
    ctx.AddReference(
        n, n.Scalar(),
        [target](GameObject* go) {
          // For a component type, the path leads to an object and the field takes its component of
          // type T. An object without one leaves the field null and makes bind return false, which
          // reports the reference as unusable.
          if constexpr (std::is_same_v<T, GameObject>) {
            *target = go;
          } else {
            *target = go ? go->GetComponent<T>() : nullptr;
          }
          return static_cast<bool>(*target);
        },
        Expected());
  }
  static DataNode Write(const Ref<T>& v, WriteContext& ctx) {
    // Calling an unset std::function would throw, so without pathOf a set reference is written as
    // null, just like an empty one.
    if (!v || !ctx.pathOf) return DataNode::Null();
    if constexpr (std::is_same_v<T, GameObject>)
      return DataNode::Text(ctx.pathOf(v.get()));
    else
      return DataNode::Text(ctx.pathOf(&v->gameObject()));
  }
  // Remap works on plain Objects. The cast back to T holds because the map is expected to pair an
  // object with a copy of the same type.
  static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) { d = static_cast<T*>(ctx.Remap(s.get())); }
  static bool Equal(const Ref<T>& a, const Ref<T>& b) { return a.get() == b.get(); }
};

template <>
struct Codec<TemplateRef> {
  static const char* Expected() { return "a template path such as Drones/Kamikaze"; }
  static void Read(const DataNode& n, TemplateRef& v, ReadContext& ctx) {
    if (!n.IsNull() && !n.IsScalar()) ctx.Fail(n, std::string("expected ") + Expected());
    v.path = n.IsNull() ? "" : n.Scalar();
    // Nothing is loaded here: the loader is remembered for get(), so a path that names no template
    // goes unnoticed until first use.
    v.assets = ctx.assets();
  }
  static DataNode Write(const TemplateRef& v, WriteContext&) { return DataNode::Text(v.path); }
  static void Copy(TemplateRef& d, const TemplateRef& s, CloneContext&) { d = s; }
  static bool Equal(const TemplateRef& a, const TemplateRef& b) { return a.path == b.path; }
};

// Loads an asset of type T through the loader its subsystem registered; null (with a warning)
// when it is missing or no loader exists.
template <class T>
std::shared_ptr<T> LoadAsset(Assets* assets, const std::string& path);

template <class T>
struct Codec<AssetRef<T>> {
  static const char* Expected() { return "an asset path"; }
  static void Read(const DataNode& n, AssetRef<T>& v, ReadContext& ctx) {
    if (!n.IsNull() && !n.IsScalar()) ctx.Fail(n, "expected an asset path");
    v.path = n.IsNull() ? "" : n.Scalar();
    // Unlike a template, the asset is requested during reading. An empty path skips the loader and
    // so causes no warning.
    v.asset = v.path.empty() ? nullptr : LoadAsset<T>(ctx.assets(), v.path);
  }
  static DataNode Write(const AssetRef<T>& v, WriteContext&) { return DataNode::Text(v.path); }
  static void Copy(AssetRef<T>& d, const AssetRef<T>& s, CloneContext&) { d = s; }
  // Only the path counts: two references to one path are equal even if the asset loaded for one of
  // them and not for the other.
  static bool Equal(const AssetRef<T>& a, const AssetRef<T>& b) { return a.path == b.path; }
};

// ---- component types ------------------------------------------------------------------------
// A component entry in scene data names its type under "type" and may set "enabled": a field of
// either name would never be read from the file.
inline constexpr std::string_view kComponentTypeKey = "type";
inline constexpr std::string_view kComponentEnabledKey = "enabled";
inline constexpr std::array<std::string_view, 2> kComponentEntryKeys{kComponentTypeKey, kComponentEnabledKey};

// Throws std::logic_error for a field named like one of the entry's own keys.
inline void RefuseEntryKey(const std::string& componentName, const char* key) {
  // Wrapped in a string_view so that the search compares the text; two const char* would compare
  // addresses.
  const std::string_view k = key;
  if (std::find(kComponentEntryKeys.begin(), kComponentEntryKeys.end(), k) != kComponentEntryKeys.end())
    throw std::logic_error(componentName + " declares a field named '" + std::string(k) +
                           "', the component entry's own key in scene data: give the field another name");
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  template <class F, class B>
  TypeBuilder& Field(const char* key, F B::*member) {
    static_assert(std::is_base_of_v<B, T>, "the field must belong to the component or a base");
    // The message quotes type_.name, so the name has to be set before fields are declared.
    RefuseEntryKey(type_.name, key);
    MemberField<T> f = MakeField<T, F>(key, member);
    FieldInfo info;
    info.key = f.key;
    info.expected = f.expected;
    // The cast is unchecked: these functions may be applied only to components whose real type is
    // T or derives from it. Whoever calls them has to pick the ComponentType that matches the
    // object.
    info.read = [r = f.read](Component& c, const DataNode& n, ReadContext& ctx) {
      r(static_cast<T&>(c), n, ctx);
    };
    info.write = [w = f.write](const Component& c, DataNode& n) {
      // This context has no pathOf, so Ref fields written through this function come out as null
      // nodes.
      WriteContext ctx;
      w(static_cast<const T&>(c), n, ctx);
    };
    info.copy = [cp = f.copy](Component& d, const Component& s, CloneContext& ctx) {
      cp(static_cast<T&>(d), static_cast<const T&>(s), ctx);
    };
    info.equal = [eq = f.equal](const Component& a, const Component& b) {
      return eq(static_cast<const T&>(a), static_cast<const T&>(b));
    };
    // A key declared again replaces the earlier entry in its place, so keys stay unique. Declaring
    // speed, target and then speed again leaves two fields, with the new speed still first.
    for (auto& existing : type_.fields)
      if (existing.key == info.key) {
        existing = std::move(info);
        return *this;
      }
    type_.fields.push_back(std::move(info));
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
concept ReflectedComponent = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};

// Makes T known to scene data under name, with the fields its Reflect declares.
template <class T>
ComponentType& RegisterComponent(const char* name) {
  ComponentType& type = ComponentType::Of<T>();
  // Registering a type again changes nothing: the first name and fields stay, even when another
  // name is passed.
  if (type.registered) return type;
  type.name = name;
  type.registered = true;
  // A component without a matching Reflect is still registered, just with no fields from here.
  if constexpr (ReflectedComponent<T>) {
    TypeBuilder<T> b(type);
    T::Reflect(b);
  }
  // Added last, so the registry is handed a type whose name and fields are complete.
  TypeRegistry::Global().Add(type);
  return type;
}

// ---- definitions ----------------------------------------------------------------------------
template <class Owner>
void ReadFields(Owner& owner, const std::vector<MemberField<Owner>>& fields, const DataNode& map,
                ReadContext& ctx, const std::string& typeName, std::initializer_list<const char*> skip) {
  // Goes through the file's entries, not the fields, which is how an unknown key gets noticed. The
  // caller must have checked that the node is a map: a sequence would give null keys.
  for (const DataNode::Entry& entry : map) {
    const std::string key = entry.key.Scalar();
    bool skipped = false;
    for (const char* s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    // The search does not stop at the first match, so of two fields declared under one key the
    // later is read.
    const MemberField<Owner>* field = nullptr;
    for (auto& f : fields)
      if (f.key == key) field = &f;
    if (!field) {
      std::vector<std::string> keys;
      for (auto& f : fields) keys.push_back(f.key);
      // For a record with fields speed and target, the key sped gives: unknown field 'sped' of
      // record (known: speed, target).
      ctx.Fail(entry.key, "unknown field '" + key + "' of " + typeName + " (" + KnownKeys(keys) + ")");
    }
    field->read(owner, entry.value, ctx);
  }
}

}  // namespace engine
