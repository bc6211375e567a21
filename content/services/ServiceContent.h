// Registers what the service layer ships as content: the "VaroTools" template and the scenes
// "StartScene" (build index 0) and "LoadingScene" (build index 1). The app calls it at start-up.
#pragma once

namespace content {

void RegisterServiceContent();

}  // namespace content
