// Writes a Model as glTF 2.0: .glb when the path ends in ".glb", otherwise a .gltf with its buffers and
// pictures embedded. Meshes keep positions, normals, texture coordinates and vertex colours; materials keep
// colour, texture (as PNG), emission, alpha mode, double sides, unlit, specular and smoothness. Converted
// to glTF's axes (ModelAxes), so ModelLoader reads back what was written. Tools and tests export meshes
// built in code with it.
//
//   ModelWriter::Write(Model::FromObject(*locomotive), "/tmp/locomotive.glb");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/Model.h"

namespace engine {

class ModelWriter {
  public:
    // An existing file is replaced only once the new one is complete. False, with the reason in error and a
    // logged error, when the model is broken or the file cannot be written.
    static bool Write(const Model& model, const std::string& path, std::string* error = nullptr);
    // The file's bytes: a .glb when binary, otherwise .gltf text.
    static std::vector<std::uint8_t> ToBytes(const Model& model, bool binary, std::string* error = nullptr);
};

}  // namespace engine
