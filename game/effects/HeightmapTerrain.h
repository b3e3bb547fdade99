#pragma once
// Level scenery built from a grey picture: a square grid whose heights follow the picture's
// brightness, texture coordinates across the whole patch, and a baked shading in the vertex
// colours that darkens hollows. The same triangles become the object's solid collision surface,
// so a drone that flies into a hill crashes. The object carries a MeshFilter (and a MeshRenderer
// to be seen, a MeshCollider to be solid).
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace game {

class HeightmapTerrain : public engine::Component {
 public:
  engine::AssetRef<engine::Texture> heightmap;
  float width = 100;            // extent along x
  float length = 100;           // extent along z
  float heightMultiplier = 20;  // height of a white pixel
  int resolution = 50;          // quads per side
  float cavitySensitivity = 2;
  bool autoUpdateInEditor = true;  // an editing-time option, kept for the scene data's sake

  static constexpr const char* kMeshName = "HeightmapTerrain";
  static constexpr const char* kMissingHeightmapWarning =
      "\u0644\u0637\u0641\u0627\u064b \u06cc\u06a9 Heightmap \u0628\u0647 "
      "\u0627\u0633\u06a9\u0631\u06cc\u067e\u062a "
      "\u0628\u062f\u0647\u06cc\u062f.";
  // The runtime's meshes index with 32 bits: (resolution + 1)^2 vertices must stay below 2^32.
  static constexpr int kMaxResolution = 65534;

  static void Reflect(engine::TypeBuilder<HeightmapTerrain>& t);

  void Start() override;
  void GenerateTerrain();
};

}  // namespace game
