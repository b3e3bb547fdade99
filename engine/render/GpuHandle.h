#pragma once
// The GPU side of a CPU resource (texture, mesh). The GL renderer fills it in and hands it a
// release queue; when the resource dies first, its GL names go to that queue and are deleted by
// the renderer on its thread. When the renderer (and its GL context) dies first, the queue is
// gone and the names died with the context.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct GpuReleaseQueue {
  std::vector<uint32_t> textures;
  std::vector<uint32_t> buffers;
  std::vector<uint32_t> vertexArrays;
};

struct GpuHandle {
  uint32_t texture = 0;
  uint32_t vertexBuffer = 0;
  uint32_t indexBuffer = 0;
  uint32_t vertexArray = 0;
  uint64_t uploadedVersion = 0;  // the CPU version last sent
  int samplerKey = -1;           // the sampling settings last sent (filter, wrap, mip limit)
  std::weak_ptr<GpuReleaseQueue> owner;

  GpuHandle() = default;
  GpuHandle(const GpuHandle&) = delete;
  GpuHandle& operator=(const GpuHandle&) = delete;
  ~GpuHandle() { Release(); }

  void Release() {
    if (auto q = owner.lock()) {
      if (texture) q->textures.push_back(texture);
      if (vertexBuffer) q->buffers.push_back(vertexBuffer);
      if (indexBuffer) q->buffers.push_back(indexBuffer);
      if (vertexArray) q->vertexArrays.push_back(vertexArray);
    }
    texture = vertexBuffer = indexBuffer = vertexArray = 0;
    uploadedVersion = 0;
    samplerKey = -1;
    owner.reset();
  }
};

}  // namespace engine
