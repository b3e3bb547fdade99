// Scene and template files: every kind of field, references, templates, and broken files.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/YamlData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

enum class Mode { Idle, Flying, Crashed };
// These names are what a file may write for a Mode. A value outside them is refused with the list
// in this order: "expected one of: Idle, Flying, Crashed".
constexpr std::pair<Mode, const char*> kModeNames[] = {
    {Mode::Idle, "Idle"}, {Mode::Flying, "Flying"}, {Mode::Crashed, "Crashed"}};
// The parameter has no name because only its type matters: it picks the table that belongs to
// Mode.
const auto& EnumNamesOf(Mode) { return kModeNames; }

// A record inside a list field. A key left out keeps the default given here, so {coins: 100} has
// an empty label.
struct Reward {
  int coins = 0;
  std::string label;
  static void Reflect(RecordBuilder<Reward>& b) {
    b.Field("coins", &Reward::coins).Field("label", &Reward::label);
  }
};

// Has fields of many kinds, so one component can exercise their reading, writing and comparing.
// awakeCount and targetSetAtAwake are not declared in Reflect: they are notes taken by Awake for
// the tests, not data from a file.
class Probe : public Component {
 public:
  bool armed = false;
  // Differs from every count the files below set, so a value that was not read shows up as 3.
  int count = 3;
  float speed = 1.5f;
  std::string title;
  Vec3 offset{0};
  Quat tilt = Identity();
  Color tint = Color::White();
  Mode mode = Mode::Idle;
  std::vector<int> levels;
  std::vector<Reward> rewards;
  Ref<GameObject> target;
  // The file gives the path of an object, and the field takes the Probe on it. An object without
  // one is refused, as the "reference lacks component" case shows.
  Ref<Probe> peer;
  TemplateRef prefab;
  int awakeCount = 0;
  bool targetSetAtAwake = false;

  void Awake() override {
    ++awakeCount;
    // Recorded here because a look after loading could not tell whether the reference was bound
    // before or after Awake ran.
    targetSetAtAwake = static_cast<bool>(target);
  }

  // The strings are the keys used in files. A key that is not declared here is an error: 'spede'
  // gives "unknown field 'spede' of Probe".
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("armed", &Probe::armed)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("title", &Probe::title)
        .Field("offset", &Probe::offset)
        .Field("tilt", &Probe::tilt)
        .Field("tint", &Probe::tint)
        .Field("mode", &Probe::mode)
        .Field("levels", &Probe::levels)
        .Field("rewards", &Probe::rewards)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("prefab", &Probe::prefab);
  }
};

// A component that declares a field under one of the entry's own keys: "type" or "enabled".
template <int KeyIndex>
class Clash : public Component {
 public:
  int kind = 0;
  // Clash<0> declares "type" and any other index "enabled". An entry already uses these keys for
  // itself, so a field of that name could not be told apart from them.
  static void Reflect(TypeBuilder<Clash>& t) { t.Field(KeyIndex == 0 ? "type" : "enabled", &Clash::kind); }
};

class SceneDataTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, while the engine e below is made anew for each
  // test.
  static void SetUpTestSuite() { RegisterComponent<Probe>("Probe"); }
  // Goes the whole way from text to running objects: write the file, replace the active scene,
  // build into it, then activate each root. A broken file throws out of LoadScene, so nothing is
  // activated then.
  Scene& Load(const std::string& text) {
    auto file = e.assets().Write("scenes/Test.yaml", text);
    Scene& scene = e->ReplaceActiveScene("Test");
    SceneLoader::LoadScene(*e, file, scene);
    // Walks a copy of the root list, because activating runs component code, and a change to the
    // scene's own list would upset a walk over it.
    for (GameObject* root : std::vector<GameObject*>(scene.roots())) e->Activate(*root);
    return scene;
  }
  test::TestEngine e;
};

}  // namespace

TEST_F(SceneDataTest, EveryFieldKindReadsFromTheFile) {
  Load(R"(objects:
  - name: Drone
    tag: Player
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: [2, 2, 2]
    components:
      - type: Probe
        armed: true
        count: 7
        speed: 2.25
        title: "پهپاد"
        offset: [0.5, 0, -1]
        tilt: [10, 0, 0]
        tint: "#FF8000"
        mode: Flying
        levels: [1, 2, 3]
        rewards:
          - {coins: 50, label: first}
          - {coins: 100}
        target: Drone/Body
        peer: Other
        prefab: Drones/Kamikaze
    children:
      - name: Body
        active: false
  - name: Other
    components:
      - type: Probe
)");
  GameObject* drone = e->Find("Drone");
  ASSERT_NE(nullptr, drone);
  auto* p = drone->GetComponent<Probe>();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ("Player", drone->tag());
  EXPECT_EQ(Vec3(1, 2, 3), drone->transform().localPosition());
  // The rotation is computed from angles in degrees, so it is compared by the angle between the
  // two, with room for rounding.
  EXPECT_NEAR(0, Angle(drone->transform().localRotation(), Euler(0, 90, 0)), 1e-3f);
  EXPECT_TRUE(p->armed);
  EXPECT_EQ(7, p->count);
  EXPECT_FLOAT_EQ(2.25f, p->speed);
  EXPECT_EQ("پهپاد", p->title);
  EXPECT_EQ(Vec3(0.5f, 0, -1), p->offset);
  EXPECT_NEAR(1.0f, p->tint.r, 1e-6f);
  // "#FF8000" is read as two hex digits a channel: FF is 255, or 1.0, and 80 is 128 of 255, about
  // 0.502.
  EXPECT_NEAR(128 / 255.0f, p->tint.g, 1e-3f);
  EXPECT_EQ(Mode::Flying, p->mode);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), p->levels);
  ASSERT_EQ(2u, p->rewards.size());
  EXPECT_EQ(100, p->rewards[1].coins);
  EXPECT_EQ("first", p->rewards[0].label);
  ASSERT_TRUE(p->target);
  // The path starts at a root of the scene, and the object is found although the file makes it
  // inactive.
  EXPECT_EQ("Body", p->target->name());
  EXPECT_FALSE(p->target->activeInHierarchy());
  ASSERT_TRUE(p->peer);
  // Other comes after Drone in the file, so references can be bound only once all objects have
  // been built.
  EXPECT_EQ("Other", p->peer->name());
  // This test writes no such template, and the load still succeeds: the field keeps the path and
  // does not need the file to exist.
  EXPECT_EQ("Drones/Kamikaze", p->prefab.path);
  EXPECT_TRUE(p->targetSetAtAwake);  // references are bound before anything wakes
}

TEST_F(SceneDataTest, TemplateInstancesGetOverridesAndTheirOwnInternalReferences) {
  // The template name Drones/Kamikaze stands for this file under Resources. Paths inside it start
  // at the template's own root: Body/Propeller has no Kamikaze in front, and "." is the root
  // itself.
  e.assets().Write("Resources/Drones/Kamikaze.yaml", R"(name: Kamikaze
components:
  - type: Probe
    count: 1
    target: Body/Propeller
    peer: .
children:
  - name: Body
    children:
      - name: Propeller
)");
  Load(R"(objects:
  - template: Drones/Kamikaze
    name: First
    position: [0, 0, 5]
    components:
      - type: Probe
        count: 9
  - template: Drones/Kamikaze
    name: Second
)");
  GameObject* first = e->Find("First");
  GameObject* second = e->Find("Second");
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  auto* a = first->GetComponent<Probe>();
  auto* b = second->GetComponent<Probe>();
  EXPECT_EQ(1u, first->components().size());  // the override set the existing component
  EXPECT_EQ(9, a->count);
  // The override of First must not leak into the template or its other copies: Second has the
  // template's 1, neither 9 nor the class default 3.
  EXPECT_EQ(1, b->count);
  EXPECT_EQ(Vec3(0, 0, 5), first->transform().position());
  // Each copy's references point into its own tree.
  EXPECT_EQ(&first->transform().Find("Body/Propeller")->gameObject(), a->target.get());
  // Comparing addresses matters here: both trees have a Body/Propeller, so equal names would not
  // show whose it is.
  EXPECT_EQ(&second->transform().Find("Body/Propeller")->gameObject(), b->target.get());
  EXPECT_EQ(a, a->peer.get());
  // Building from the template and then applying the override still adds up to a single Awake.
  EXPECT_EQ(1, a->awakeCount);
}

TEST_F(SceneDataTest, InstantiatedTemplateFromCodeWakesOnce) {
  e.assets().Write("Resources/Parts/0/Wings/1.yaml",
                   "name: Wing\ncomponents:\n  - type: Probe\n    speed: 4\n");
  // Gives the shared prototype, not an object of the scene. Code makes its own copies from it with
  // Instantiate.
  GameObject* proto = e->assets().LoadTemplate("Parts/0/Wings/1");
  ASSERT_NE(nullptr, proto);
  EXPECT_EQ(proto, e->assets().LoadTemplate("Parts/0/Wings/1"));  // cached
  EXPECT_EQ(0, proto->GetComponent<Probe>()->awakeCount);         // prototypes never run
  // Unlike the objects built by LoadScene, this copy is awake when the call returns; no Activate
  // follows.
  GameObject* copy = e->Instantiate(*proto, Vec3{1, 0, 0}, Identity());
  EXPECT_EQ(1, copy->GetComponent<Probe>()->awakeCount);
  EXPECT_FLOAT_EQ(4, copy->GetComponent<Probe>()->speed);
  // The prototype is named Wing too, but Find does not see it.
  EXPECT_EQ(copy, e->Find("Wing"));
  LogCapture log;
  // A missing template asked for from code gives null and a log entry naming the path. In a scene
  // file the same mistake stops the load with a DataError.
  EXPECT_EQ(nullptr, e->assets().LoadTemplate("Parts/9/None/0"));
  EXPECT_TRUE(log.Contains("Parts/9/None/0"));
}

TEST_F(SceneDataTest, FieldsWriteBackAsTheyWereRead) {
  Load(
      "objects:\n  - name: A\n    components:\n      - type: Probe\n        count: 12\n        mode: "
      "Crashed\n        offset: [1, 2, 3]\n");
  auto* p = e->Find("A")->GetComponent<Probe>();
  const ComponentType& type = p->type();
  DataNode out;
  // Fields are reached by name through the component's type, with no knowledge of Probe's members.
  // The same node is reused below, so a write must replace what it held.
  type.FindField("count")->write(*p, out);
  EXPECT_EQ(12, AsYaml(out).as<int>());
  type.FindField("mode")->write(*p, out);
  // An enum is written as its name, not as its number, so that the result can be read again.
  EXPECT_EQ("Crashed", AsYaml(out).as<std::string>());
  Probe fresh;
  // Comparison goes field by field: count is 12 against the default 3, while title was not in the
  // file and so is equal on both.
  EXPECT_FALSE(type.FindField("count")->equal(*p, fresh));
  EXPECT_TRUE(type.FindField("title")->equal(*p, fresh));
}

TEST_F(SceneDataTest, AssetPathsCannotClimbOutOfTheAssetsFolder) {
  EXPECT_TRUE(e->assets().Resolve("../secret").empty());
  // Starting inside the folder does not help: the first ".." only leaves scenes, the second leaves
  // the assets folder. A refused path comes back empty.
  EXPECT_TRUE(e->assets().Resolve("scenes/../../secret").empty());
  EXPECT_TRUE(e->assets().Resolve("/etc/passwd").empty());
  // A path that stays inside is joined to the assets folder; this test has not created the file it
  // names.
  EXPECT_EQ(e.assets().path() / "audio/a.ogg", e->assets().Resolve("audio/a.ogg"));
}

// One broken scene text, with the line, counted from 1, that the error must name and a part of the
// message it must contain.
struct BrokenCase {
  const char* what;
  const char* text;
  int line;
  const char* message;
};

TEST_F(SceneDataTest, BrokenFilesNameFileLineAndWhatWasExpected) {
  const BrokenCase cases[] = {
      {"bad yaml", "objects:\n  - name: A\n    position: [1, 2\n", 4, ""},
      {"unknown component", "objects:\n  - name: A\n    components:\n      - type: Nope\n", 4,
       "unknown component type 'Nope'"},
      {"unknown field", "objects:\n  - name: A\n    components:\n      - type: Probe\n        spede: 2\n", 5,
       "unknown field 'spede' of Probe"},
      {"wrong type", "objects:\n  - name: A\n    components:\n      - type: Probe\n        count: lots\n", 5,
       "expected an integer"},
      {"short vector", "objects:\n  - name: A\n    position: [1, 2]\n", 3, "expected a list of 3 numbers"},
      {"bad enum", "objects:\n  - name: A\n    components:\n      - type: Probe\n        mode: Sleeping\n", 5,
       "expected one of: Idle, Flying, Crashed"},
      {"dangling reference",
       "objects:\n  - name: A\n    components:\n      - type: Probe\n        target: A/Missing\n", 5,
       "no object at path 'A/Missing'"},
      {"reference lacks component",
       "objects:\n  - name: A\n    components:\n      - type: Probe\n        peer: B\n  - name: B\n", 5,
       "object 'B' is not a path to an object with the component"},
      {"unknown object key", "objects:\n  - name: A\n    colour: red\n", 3, "unknown object key 'colour'"},
      // A field of the same name as the entry's own 'type' would be read as a second type.
      {"type given twice",
       "objects:\n  - name: A\n    components:\n      - type: Probe\n        count: 2\n        type: "
       "Sliced\n",
       6, "'type' is given twice in one map (first on line 4)"},
      {"field given twice",
       "objects:\n  - name: A\n    components:\n      - type: Probe\n        count: 2\n        speed: 1\n"
       "        count: 5\n",
       7, "'count' is given twice in one map (first on line 5)"},
      // An object's map is read by lookup: the second list would be dropped without a word.
      {"children given twice",
       "objects:\n  - name: A\n    children:\n      - name: B\n    position: [0, 0, 0]\n    children:\n"
       "      - name: C\n",
       6, "'children' is given twice in one map (first on line 3)"},
      {"missing template", "objects:\n  - template: Drones/Ghost\n", 2,
       "no template at Resources/Drones/Ghost.yaml"},
      {"objects not a list", "objects: 5\n", 1, "expected a list of objects"},
      {"misspelt top-level key", "objcts:\n  - name: A\n", 1, "unknown scene key 'objcts' (known: objects)"},
      {"scene not a map", "- name: A\n", 1, "expected a scene: a map with 'objects:'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Load(c.text);
      ADD_FAILURE() << "no error";
    } catch (const DataError& err) {
      // The place is checked twice, as values the code can use and, below, as the "Test.yaml:5"
      // form in the message a person reads.
      EXPECT_EQ(c.line, err.line());
      EXPECT_NE(std::string::npos, err.file().find("Test.yaml"));
      EXPECT_NE(std::string::npos, std::string(err.what()).find(c.message)) << err.what();
      EXPECT_NE(std::string::npos, std::string(err.what()).find("Test.yaml:" + std::to_string(c.line)))
          << err.what();
    }
    EXPECT_EQ(0u, e->activeScene().roots().size());  // nothing half-built is left behind
  }
}

// Every YAML file the game reads refuses aliases, and a key given twice in one map, by file and
// line; then each kind of file has its own safe outcome: a scene, a template or the scene list stops
// the load, a material is not made (its objects stay undrawn), a sprite shows its whole picture
// unsliced.
TEST_F(SceneDataTest, YamlAliasesAndRepeatedKeysAreRefusedInEveryDataFileByLine) {
  Assets& assets = e->assets();
  // Materials and sprites are loaded through Assets below, so their loaders have to be registered
  // before the first case.
  Texture::RegisterLoader(assets);
  Material::RegisterLoader(assets);
  Sprite::RegisterLoader(assets);
  // Chooses which way the switch below loads the file, since each kind is reached through a
  // different call.
  enum class Kind { Scene, Template, SceneList, Material, Sprite };
  struct AliasCase {
    const char* what;
    Kind kind;
    const char* file;  // under the assets folder
    const char* text;
    int line;
    // Cases that give five values keep this message; those about repeated keys give a sixth value
    // to replace it.
    const char* message = "YAML aliases (*name) are not allowed";
  };
  const AliasCase cases[] = {
      // An object that lists itself among its children: a cycle.
      {"alias inside its own anchor", Kind::Scene, "scenes/Test.yaml",
       "objects:\n  - &a\n    name: A\n    children: [*a]\n", 4},
      // Each level nine times the one before: a few lines that would build millions of objects.
      {"alias bomb", Kind::Scene, "scenes/Test.yaml",
       "x0: &a0 {name: A}\nx1: &a1 [*a0, *a0, *a0, *a0, *a0, *a0, *a0, *a0, *a0]\n"
       "x2: &a2 [*a1, *a1, *a1, *a1, *a1, *a1, *a1, *a1, *a1]\n"
       "x3: &a3 [*a2, *a2, *a2, *a2, *a2, *a2, *a2, *a2, *a2]\n"
       "objects: [*a3, *a3, *a3, *a3, *a3, *a3, *a3, *a3, *a3]\n",
       2},
      {"a template's child used twice", Kind::Template, "Resources/Twice.yaml",
       "name: Twice\nchildren:\n  - &c {name: C}\n  - *c\n", 4},
      {"a scene listed twice", Kind::SceneList, "scenes/scenes.yaml", "scenes:\n  - &m Test\n  - *m\n", 3},
      {"a material's colour used twice", Kind::Material, "materials/Tinted.mat",
       "shader: Unlit\ncolor: &c [1, 0, 0]\ncolors: {_Tint: *c}\n", 3},
      {"a sprite's border copied from its rect", Kind::Sprite, "ui/Button.png.sprite.yaml",
       "rect: &r [0, 0, 48, 48]\nborder: *r\n", 2},
      // Each file below has its own name: a loaded asset (or its failure) is kept.
      {"a material's colour given twice", Kind::Material, "materials/Recoloured.mat",
       "shader: Unlit\ncolor: [1, 0, 0]\ntexture: ''\ncolor: [0, 1, 0]\n", 4,
       "'color' is given twice in one map (first on line 2)"},
      {"a material parameter given twice", Kind::Material, "materials/Glowing.mat",
       "shader: Unlit\nfloats:\n  _Glow: 1\n  _Glow: 2\n", 4,
       "'_Glow' is given twice in one map (first on line 3)"},
      {"a sprite's rect given twice", Kind::Sprite, "ui/Panel.png.sprite.yaml",
       "rect: [0, 0, 48, 48]\nborder: [4, 4, 4, 4]\nrect: [0, 0, 24, 24]\n", 3,
       "'rect' is given twice in one map (first on line 1)"},
      {"the scene list given twice", Kind::SceneList, "scenes/scenes.yaml",
       "scenes: [Test]\nscenes: [Other]\n", 2, "'scenes' is given twice in one map (first on line 1)"},
  };
  // Two 96 x 96 pictures.
  std::filesystem::create_directories(e.assets().path() / "ui");
  // Both sprite cases need a real picture beside their settings file, since a refused settings
  // file still has to yield a sprite.
  for (const char* picture : {"ui/Button.png", "ui/Panel.png"})
    std::filesystem::copy_file(PAHPAD_SOURCE_DIR "/assets/sprites/settings/button_normal.png",
                               e.assets().path() / picture);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = e.assets().Write(c.file, c.text);
    // Made anew for each case, so the report cannot match a message logged by an earlier one.
    LogCapture log;
    // Holds the error wherever it came out: materials and sprites report to the log and return,
    // while the other kinds throw and fill this from the exception.
    std::string report;
    try {
      switch (c.kind) {
        case Kind::Scene:
          SceneLoader::LoadScene(*e, file, e->ReplaceActiveScene("Test"));
          ADD_FAILURE() << "loaded";
          break;
        case Kind::Template:
          // The template is reached through a scene that uses it, yet the error must name
          // Resources/Twice.yaml and its line, not the scene.
          Load("objects:\n  - template: Twice\n");
          ADD_FAILURE() << "loaded";
          break;
        case Kind::SceneList:
          e->scenes().LoadSceneList();
          ADD_FAILURE() << "loaded";
          break;
        case Kind::Material:
          EXPECT_FALSE(assets.Load<Material>(c.file));
          break;
        case Kind::Sprite: {
          const std::string picture(c.file);
          // The asset to load is the picture; its settings file is found from that name.
          // "ui/Button.png.sprite.yaml" is cut to "ui/Button.png".
          const auto sprite = assets.Load<Sprite>(picture.substr(0, picture.find(".sprite.yaml")));
          ASSERT_TRUE(sprite);
          EXPECT_EQ(Vec4(0, 0, 96, 96), sprite->rect);
          // One bad key discards the settings as a whole: the Panel file's border of 4 on each
          // side is well formed, but it is not used either.
          EXPECT_EQ(Vec4(0), sprite->border);
          break;
        }
      }
      report = log.text();
    } catch (const DataError& err) {
      report = err.what();
    }
    // For the first sprite case the report must contain "ui/Button.png.sprite.yaml:2: YAML aliases
    // (*name) are not allowed".
    EXPECT_NE(std::string::npos,
              report.find(std::string(c.file) + ":" + std::to_string(c.line) + ": " + c.message))
        << report;
    EXPECT_EQ(0u, e->activeScene().roots().size());  // nothing half-built is left behind
  }
}

TEST_F(SceneDataTest, FilesThatWouldLoadAsNothingFailWithTheirName) {
  // None of these is broken YAML, they just hold no map, so the parser alone would not object and
  // the loader has to.
  for (const char* text : {"", "# only a comment\n", "~\n"}) {
    SCOPED_TRACE(text);
    try {
      Load(text);
      ADD_FAILURE() << "an empty scene loaded";
    } catch (const DataError& err) {
      EXPECT_NE(std::string::npos, std::string(err.what()).find("Test.yaml")) << err.what();
      EXPECT_NE(std::string::npos, std::string(err.what()).find("expected a scene")) << err.what();
    }
  }
  EXPECT_NO_THROW(Load("objects: []\n"));  // an empty list is said on purpose
  // A folder with a scene file's name. The error carries no line number, since there is no text to
  // point into.
  const auto folder = e.assets().path() / "scenes" / "Folder.yaml";
  std::filesystem::create_directories(folder);
  try {
    SceneLoader::LoadScene(*e, folder, e->ReplaceActiveScene("Folder"));
    ADD_FAILURE() << "a folder loaded as a scene";
  } catch (const DataError& err) {
    EXPECT_NE(std::string::npos, std::string(err.what()).find("Folder.yaml: is a folder")) << err.what();
  }
}

TEST_F(SceneDataTest, ATemplateThatIncludesItselfSaysSo) {
  e.assets().Write("Resources/Loop.yaml",
                   "name: Loop\nchildren:\n  - name: Inner\n    children:\n"
                   "      - template: Loop\n");
  e.assets().Write("Resources/Ping.yaml", "name: Ping\nchildren:\n  - template: Pong\n");
  e.assets().Write("Resources/Pong.yaml", "name: Pong\nchildren:\n  - template: Ping\n");
  const std::pair<const char*, const char*> cases[] = {
      {"Loop", "Loop.yaml:5: template Loop includes itself"},
      {"Ping", "Pong.yaml:3: template Ping includes itself"},
  };
  for (auto [name, message] : cases) {
    SCOPED_TRACE(name);
    try {
      Load(std::string("objects:\n  - template: ") + name + "\n");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& err) {
      EXPECT_NE(std::string::npos, std::string(err.what()).find(message)) << err.what();
      // The template file does exist, so a message about a missing one would send the reader
      // looking in the wrong place.
      EXPECT_EQ(std::string::npos, std::string(err.what()).find("no template at")) << err.what();
    }
  }
}

TEST_F(SceneDataTest, OneFileBuildsABoundedNumberOfObjects) {
  // Templates nest without aliases too: a template of 2,001 objects used 60 times is past the bound.
  std::string wide = "name: Wide\nchildren:\n";
  // 2,000 children and the root make the 2,001 objects.
  for (int i = 0; i < 2000; ++i) wide += "  - name: C\n";
  e.assets().Write("Resources/Wide.yaml", wide);
  std::string scene = "objects:\n";
  // 60 uses would make 120,060 objects.
  for (int i = 0; i < 60; ++i) scene += "  - template: Wide\n";
  try {
    Load(scene);
    ADD_FAILURE() << "loaded";
  } catch (const DataError& err) {
    EXPECT_NE(std::string::npos,
              std::string(err.what()).find("Test.yaml:51: the file builds more than 100000 objects"))
        << err.what();
  }
  EXPECT_EQ(0u, e->activeScene().roots().size());
}

TEST(ComponentFields, AFieldUnderTheEntrysOwnKeysIsRefusedAtRegistration) {
  // The registrations are wrapped in functions so that they run inside the try below and not while
  // this table is built.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[] { RegisterComponent<Clash<0>>("ClashType"); }, "ClashType declares a field named 'type'"},
      {[] { RegisterComponent<Clash<1>>("ClashEnabled"); }, "ClashEnabled declares a field named 'enabled'"},
  };
  for (const auto& [registerIt, message] : cases) {
    SCOPED_TRACE(message);
    try {
      registerIt();
      ADD_FAILURE() << "registered";
    } catch (const std::logic_error& err) {
      // A logic_error, not a DataError: the mistake is in a component's code, and no data file or
      // line is involved.
      EXPECT_NE(std::string::npos, std::string(err.what()).find(message)) << err.what();
    }
  }
}
