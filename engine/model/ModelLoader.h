// Reads glTF 2.0 models (.gltf with embedded or neighbouring files, or .glb) into a Model: triangle meshes
// with normals, texture coordinates and vertex colours, materials (base colour and texture, emission,
// cut-out and blended alpha, double sides, unlit, specular) and the node tree, converted to this engine's
// axes (ModelAxes). Content code loads modellers' files with it in place of meshes built in code.
//
// Files come from outside: every index, count and byte range is checked, files a model names must lie in
// its own folder, and a damaged or hostile file is refused with a clear error, never half loaded.
//
//   if (auto model = ModelLoader::Load("resources/Models/Tank.glb")) model->Instantiate(parent);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/Model.h"

namespace engine {

class GameObject;

class ModelLoader {
  public:
    // Bounds a file must keep to. Above them it is refused rather than exhausting memory.
    static constexpr std::uint64_t MAX_FILE_BYTES = 256ull << 20;
    static constexpr std::size_t MAX_VERTICES = 1u << 22;
    static constexpr std::size_t MAX_INDICES = 3u << 22;
    static constexpr std::size_t MAX_NODES = 1u << 16;
    static constexpr int MAX_DEPTH = 128;
    static constexpr int MAX_IMAGE_SIDE = 4096;

    // A .gltf or .glb file; files it names are looked up beside it. On failure: nothing, a logged error and
    // the reason in error.
    static std::optional<Model> Load(const std::string& path, std::string* error = nullptr);
    // The bytes of a .glb or .gltf (told apart by the binary header); it may not name other files.
    static std::optional<Model> Read(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                     std::string* error = nullptr);
    // Load, then Instantiate below parent; nullptr when the file is refused.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
};

}  // namespace engine
