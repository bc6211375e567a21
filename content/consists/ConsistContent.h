// What the app registers from this folder at start-up: the ten consist templates the spawner loads
// and the consist preview scene.
#pragma once

namespace content {

void RegisterConsistContent(int previewBuildIndex);

}  // namespace content
