// The cab interiors the cab view shows around the camera: steam backhead, diesel desk, electric desk
// and high-speed console, one model per entry in the order of DriveSpec::cab. They hang under the
// main camera (the cab controller's list) and start hidden.
#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace content {

class CabInteriors {
  public:
    static constexpr int STEAM = 0;
    static constexpr int DIESEL = 1;
    static constexpr int ELECTRIC = 2;
    static constexpr int HIGH_SPEED = 3;
    static constexpr int COUNT = 4;

    // Children of the camera object, in index order, inactive.
    static std::vector<engine::GameObject*> Build(engine::GameObject* camera);
};

}  // namespace content
