#pragma once
// A small lit scene built in code for the renderer's tests and benchmarks: a ground plane, a box,
// a sun from the upper left and a camera looking at the box, with the real shaders of the repo.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace test {

struct RenderScene {
  engine::Camera* camera = nullptr;
  engine::Light* sun = nullptr;
  engine::GameObject* box = nullptr;
  engine::GameObject* ground = nullptr;
  std::shared_ptr<engine::Material> boxMaterial;
  std::shared_ptr<engine::Material> groundMaterial;
};

inline engine::GameObject* AddMeshObject(engine::Engine& e, const char* name, engine::Mesh::Primitive shape,
                                         std::shared_ptr<engine::Material> material, engine::Vec3 position,
                                         engine::Vec3 scale = engine::Vec3(1)) {
  engine::GameObject* go = e.CreateObject(name);
  go->transform().SetPosition(position);
  go->transform().SetLocalScale(scale);
  go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::GetPrimitive(shape));
  go->AddComponent<engine::MeshRenderer>()->SetMaterial(std::move(material));
  return go;
}

inline RenderScene BuildRenderScene(engine::Engine& e) {
  RenderScene s;
  auto lit = engine::Shader::Find(e.assets(), "Lit");
  s.groundMaterial = engine::Material::Create(lit, "Ground");
  s.groundMaterial->color = engine::Color(0.55f, 0.6f, 0.5f);
  s.boxMaterial = engine::Material::Create(lit, "Box");
  s.boxMaterial->color = engine::Color(0.9f, 0.3f, 0.2f);
  s.ground =
      AddMeshObject(e, "Ground", engine::Mesh::Primitive::Plane, s.groundMaterial, {0, 0, 0}, {3, 1, 3});
  s.box = AddMeshObject(e, "Box", engine::Mesh::Primitive::Box, s.boxMaterial, {0, 1, 0}, {2, 2, 2});

  engine::GameObject* sunGo = e.CreateObject("Sun");
  // From the upper left and in front: the box's left (-X) face is lit, its right (+X) face is not.
  sunGo->transform().SetRotation(engine::Euler(50, 60, 0));
  s.sun = sunGo->AddComponent<engine::Light>();
  s.sun->intensity = 1.1f;

  engine::GameObject* camGo = e.CreateObject("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetPosition({5, 4, -8});
  camGo->transform().LookAt(engine::Vec3(0, 0.8f, 0));
  s.camera = camGo->AddComponent<engine::Camera>();
  return s;
}

}  // namespace test
