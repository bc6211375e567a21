#include "content/services/ServiceContent.h"

#include "content/services/LoadingScene.h"
#include "content/services/StartScene.h"
#include "content/services/VaroToolsTemplate.h"

namespace content {

void RegisterServiceContent() {
    VaroToolsTemplate::Register();
    StartScene::Register();
    LoadingScene::Register();
}

}  // namespace content
