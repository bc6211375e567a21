#include "engine/physics/CollisionMatrix.h"

namespace engine {

void CollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (!Valid(a) || !Valid(b)) return;
    if (collides) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

}  // namespace engine
