/*
 * Writes a tree position as a record of two named floats and reads it back, checking class and
 * kinds before the caller's object changes.
 */
#include "tools/terrain/TreePersist.h"

#include <utility>

#include "engine/core/LogEscape.h"
#include "engine/serialization/NrbfObject.h"

namespace ringline {

std::shared_ptr<engine::NrbfObject> TreePersist::ToNrbf() const {
    auto object = std::make_shared<engine::NrbfObject>(std::string(CLASS_NAME), std::string(LIBRARY_NAME));
    object->Add("x", x);
    object->Add("z", z);
    return object;
}

bool TreePersist::FromNrbf(const engine::NrbfObject& object, TreePersist& out, std::string& error) {
    // Only the class name is compared; the library name written by ToNrbf plays no part here.
    if (object.ClassName() != CLASS_NAME) {
        error = "a record of class " + engine::LogEscape::Text(object.ClassName(), 64) + ", not " +
                std::string(CLASS_NAME);
        return false;
    }
    // Filled separately so that a good x followed by a bad z cannot leave `out` half updated.
    TreePersist record;
    // These names must match the ones ToNrbf adds, or the value silently reads back as 0.
    for (auto [name, field] : {std::pair{"x", &TreePersist::x}, std::pair{"z", &TreePersist::z}}) {
        const engine::NrbfValue* value = object.Get(name);
        if (!value) continue;
        const float* number = value->As<float>();
        if (!number) {
            error = std::string("member ") + name + " is " + value->KindName() + ", not a Single";
            return false;
        }
        record.*field = *number;
    }
    out = record;
    return true;
}

}  // namespace ringline
