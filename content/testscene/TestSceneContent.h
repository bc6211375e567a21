// Registers the developers' service test scene "VaroToolsTestScene" at build index 3. The app calls it at
// start-up, beside the service content.
#pragma once

namespace content {

void RegisterTestScene();

}  // namespace content
