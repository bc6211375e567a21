/*
 * Moves the camera it sits on between fixed viewpoints. Start shows the view asked for in the
 * environment, Update steps on from `shown`, and both go through Show, which keeps the index,
 * camera and caption in step.
 */
#include "content/enginedemo/EngineDemoViews.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace content {

int EngineDemoViews::RequestedView(int viewCount) {
    const char* value = std::getenv(VIEW_VARIABLE);
    if (!value || !*value) return 0;
    int n = -1;
    const char* end = value + std::strlen(value);
    const auto [ptr, ec] = std::from_chars(value, end, n);
    // The whole value must be a number: with six views "5" is accepted, while "6", "-1" and "2x"
    // log an error and give 0.
    if (ec != std::errc() || ptr != end || n < 0 || n >= viewCount) {
        engine::Log::Error(std::string(VIEW_VARIABLE) + "=" + value + " is not a view (0 to " +
                           std::to_string(viewCount - 1) + "); showing view 0");
        return 0;
    }
    return n;
}

void EngineDemoViews::Show(int index) {
    if (views.empty()) return;
    // The second modulo handles negatives: of six views, -1 becomes 5 and 6 becomes 0.
    shown = ((index % static_cast<int>(views.size())) + static_cast<int>(views.size())) % static_cast<int>(views.size());
    const View& v = views[static_cast<std::size_t>(shown)];
    transform().SetPosition(v.eye);
    transform().LookAt(v.target);
    if (caption)
        caption->text = "EngineDemo  " + std::to_string(shown) + "/" + std::to_string(views.size() - 1) + "  " + v.name +
                        "   (V: next view)";
}

void EngineDemoViews::Start() { Show(RequestedView(static_cast<int>(views.size()))); }

void EngineDemoViews::Update() {
    if (engine::Input::GetKeyDown(engine::Key::V) || engine::Input::GetKeyDown(engine::Key::Tab)) Show(shown + 1);
}

}  // namespace content
