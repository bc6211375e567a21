/*
 * Passes start-up registration on to the templates and to the preview scene, which takes the build
 * index.
 */
#include "content/consists/ConsistContent.h"

#include "content/consists/ConsistPreviewScene.h"
#include "content/consists/ConsistTemplates.h"

namespace content {

void RegisterConsistContent(int previewBuildIndex) {
    ConsistTemplates::Register();
    ConsistPreviewScene::Register(previewBuildIndex);
}

}  // namespace content
