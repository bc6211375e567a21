// A tree's ground position (world x and z) kept by the terrain tools, with its mapping to and from the
// binary serialisation value model so a list of them can go into a data file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class NrbfObject;
}

namespace ringline {

struct TreePersist {
    float x = 0.0f;
    float z = 0.0f;

    TreePersist() = default;
    TreePersist(float x_, float z_) : x(x_), z(z_) {}
    bool operator==(const TreePersist&) const = default;

    static constexpr std::string_view CLASS_NAME = "TreePersist";
    static constexpr std::string_view LIBRARY_NAME =
        "Ringline.Tools, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::shared_ptr<engine::NrbfObject> ToNrbf() const;
    // Missing members keep their defaults; another class or a member of the wrong kind is refused with
    // `error` set and `out` unchanged.
    static bool FromNrbf(const engine::NrbfObject& object, TreePersist& out, std::string& error);
};

}  // namespace ringline
