/*
 * Checks the shader parser and the materials built on it, without a graphics context: sources are
 * split into state and sections but not compiled, so bodies as short as "x" will do. The first
 * tests parse text held in memory, then the shipped shader files are looked up by name. The
 * material tests set parameters in code and finally load material files, which works only once the
 * types are registered and the shaders lie in the engine's asset folder.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "support/TestEngine.h"

namespace {

using engine::Shader;

TEST(Shader, ParsesStateLinesAndSections) {
  auto s = Shader::Parse("T",
                         "// comment\n#queue transparent\n#blend additive\n#cull off\n#lit\n#vertex\nvoid "
                         "main(){}\n#fragment\nout vec4 o;\nvoid main(){o=vec4(1);}\n");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->queue, engine::RenderQueue::Transparent);
  EXPECT_EQ(s->blend, engine::BlendMode::Additive);
  EXPECT_FALSE(s->zWrite);  // transparent shaders do not write depth unless asked
  EXPECT_FALSE(s->cullBack);
  EXPECT_TRUE(s->lit);
  EXPECT_NE(s->vertexSource().find("void main(){}"), std::string::npos);
  // The section markers belong to the file format and must not reach the shader source, where the
  // GLSL compiler would reject them.
  EXPECT_EQ(s->fragmentSource().find("#vertex"), std::string::npos);
}

TEST(Shader, BrokenFilesAreRefusedWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"#vertex\nvoid main(){}\n", "no #fragment"},
      {"#fragment\nvoid main(){}\n", "no #vertex"},
      {"#queue sometimes\n#vertex\nx\n#fragment\ny\n", "line 1"},
      {"\n#wobble on\n#vertex\nx\n#fragment\ny\n", "line 2"},
  };
  for (auto [src, message] : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(Shader::Parse("Bad", src)) << src;
    EXPECT_TRUE(log.Contains(message)) << log.text();
  }
}

TEST(Shader, EveryShippedShaderParses) {
  test::TestEngine e;
  engine::RenderSystem::RegisterTypes(*e);
  // Uses its own Assets on the source tree, so the real shader files are read and not the test
  // engine's folder. The loader has to be registered before the first Find().
  engine::Assets assets(*e, PAHPAD_SOURCE_DIR "/assets");
  Shader::RegisterLoader(assets);
  for (const char* name :
       {"Lit", "LitTransparent", "Unlit", "UnlitTransparent", "Particles/Standard", "Particles/Additive",
        "Skybox/Gradient", "Hidden/Blit", "Hidden/Overlay", "Hidden/SkyGradient", "Hidden/ShadowCaster",
        "Hidden/CCTVGrayscale", "Hidden/DepthOfField", "Hidden/DigitalGlitch"})
    EXPECT_TRUE(Shader::Find(assets, name)) << name;
  engine::LogCapture log;
  EXPECT_FALSE(Shader::Find(assets, "Hidden/NoSuchShader"));
}

TEST(Material, NamedParametersAndQueue) {
  auto m = engine::Material::Create(Shader::Parse("S", "#vertex\nx\n#fragment\ny\n"));
  m->SetFloat("_FocusDistance", 20);
  m->SetFloat("_FocusDistance", 15);
  EXPECT_EQ(m->GetFloat("_FocusDistance"), 15);
  // Setting a name again replaces its value; a second entry would make the size 2.
  EXPECT_EQ(m->floats().size(), 1u);
  EXPECT_FALSE(m->HasFloat("_BlurAlpha"));
  EXPECT_EQ(m->GetFloat("_BlurAlpha", -1), -1);
  // "_Color" is not kept apart as a named parameter: it sets the material's own color member.
  m->SetColor("_Color", engine::Color::Red());
  EXPECT_EQ(m->color, engine::Color::Red());
  EXPECT_FALSE(m->transparent());
  // The shader has no #queue line, so the material starts out opaque; its own queue then takes
  // precedence over the shader's.
  m->SetQueue(engine::RenderQueue::Transparent);
  EXPECT_TRUE(m->transparent());
}

TEST(Material, LoadsFromFileAndABrokenFileGivesNoMaterial) {
  test::TestEngine e;
  // Material files name their shader, and the name is looked up in the engine's own asset folder,
  // so "Unlit" has to be there before the load.
  std::filesystem::copy(PAHPAD_SOURCE_DIR "/assets/shaders", e.assets().path() / "shaders",
                        std::filesystem::copy_options::recursive);
  engine::RenderSystem::RegisterTypes(*e);
  e.assets().Write("materials/Ground.mat",
                   "shader: Unlit\ncolor: [0.2, 0.4, 0.6]\ntextureScale: [4, 2]\nfloats: { _Glossiness: 0.25 "
                   "}\nqueue: transparent\n");
  e.assets().Write("materials/Typo.mat", "shader: Unlit\ncolour: [1, 0, 0]\n");
  e.assets().Write("materials/NoShader.mat", "shader: Missing\n");
  auto m = e->assets().Load<engine::Material>("materials/Ground.mat");
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name(), "Unlit");
  EXPECT_FLOAT_EQ(m->color.g, 0.4f);
  EXPECT_EQ(m->mainTextureScale, engine::Vec2(4, 2));
  EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
  EXPECT_TRUE(m->transparent());
  engine::LogCapture log;
  // One unknown key rejects the whole file. The log names both file and key, so a misspelt setting
  // is not silently ignored.
  EXPECT_FALSE(e->assets().Load<engine::Material>("materials/Typo.mat"));
  EXPECT_TRUE(log.Contains("Typo.mat"));
  EXPECT_TRUE(log.Contains("colour"));
  auto noShader = e->assets().Load<engine::Material>("materials/NoShader.mat");
  ASSERT_TRUE(noShader);
  // A missing shader is treated more mildly than a bad key: the material still loads, with a null
  // shader, so code that uses it must test shader() first.
  EXPECT_FALSE(noShader->shader());
}

}  // namespace
