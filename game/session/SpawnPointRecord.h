// One record of a data file kept by FileSerializableManager: a named placement (a spawn marker's
// position and heading), with its mapping to and from the binary serialisation value model.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class NrbfObject;
}

namespace ringline {

struct SpawnPointRecord {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Degrees about +Y.
    float yaw = 0.0f;

    bool operator==(const SpawnPointRecord&) const = default;

    static constexpr std::string_view CLASS_NAME = "SpawnPointRecord";
    static constexpr std::string_view LIBRARY_NAME =
        "Ringline.Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::shared_ptr<engine::NrbfObject> ToNrbf() const;
    // Other members are ignored and missing ones keep their defaults; another class or a member of the
    // wrong kind is refused with `error` set.
    static bool FromNrbf(const engine::NrbfObject& object, SpawnPointRecord& out, std::string& error);
};

}  // namespace ringline
