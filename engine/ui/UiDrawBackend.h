// Draws a frame's UI draw list on a graphics API; the GL back end implements it. Headless runs
// install none and still build the list.
#pragma once

namespace engine {

struct UiDrawList;

class UiDrawBackend {
  public:
    virtual ~UiDrawBackend() = default;
    virtual void Draw(const UiDrawList& list) = 0;
};

}  // namespace engine
