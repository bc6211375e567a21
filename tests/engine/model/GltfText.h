// Test helper: small glTF files written by hand, with their buffers embedded as base64, so tests can state
// exactly what a file holds in glTF's own axes and damage any part of it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::test {

inline std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? ALPHABET[n & 63] : '=';
    }
    return out;
}

template <class T>
void Append(std::vector<std::uint8_t>& buffer, std::initializer_list<T> values) {
    for (T v : values) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        buffer.insert(buffer.end(), b, b + sizeof(T));
    }
}

// One triangle in glTF's axes, lying in the z = 0 plane and wound counter-clockwise seen from +z (its front
// faces glTF's +Z), with red, green and blue byte colours, on a node at (1, 2, 3) turned 90 degrees about +Y.
inline nlohmann::json TriangleGltf() {
    std::vector<std::uint8_t> buffer;
    Append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});               // positions, 36 bytes
    Append<std::uint8_t>(buffer, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});  // colours, 12 bytes
    Append<std::uint16_t>(buffer, {0, 1, 2, 0});                       // indices + padding, 8 bytes
    const double s = std::sqrt(0.5);
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Tri"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}}}},
        {"meshes",
         {{{"name", "TriMesh"},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}}}, {"indices", 2}, {"material", 0}}}}}}},
        {"materials",
         {{{"name", "Leaf"},
           {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.6, 0.7, 0.8}}, {"roughnessFactor", 0.25}}},
           {"alphaMode", "MASK"},
           {"alphaCutoff", 0.4},
           {"emissiveFactor", {0.1, 0.2, 0.3}}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
           {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5121}, {"normalized", true}, {"count", 3}, {"type", "VEC4"}},
          {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 12}},
          {{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 6}}}},
        {"buffers",
         {{{"byteLength", buffer.size()},
           {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}}},
    };
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
inline std::vector<std::uint8_t> Bytes(const nlohmann::json& j) { return Bytes(j.dump()); }

}  // namespace engine::test
