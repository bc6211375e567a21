#include "content/consists/ConsistTemplates.h"

#include "content/consists/ConsistBuilder.h"
#include "content/consists/ConsistDesign.h"
#include "engine/resources/Resources.h"

namespace content {

void ConsistTemplates::Register() {
    for (const ConsistDesign& d : ConsistDesign::All()) {
        const ConsistDesign* design = &d;
        engine::Resources::RegisterTemplate(PathOf(d.name), [design] { return ConsistBuilder::Build(*design); });
    }
}

}  // namespace content
