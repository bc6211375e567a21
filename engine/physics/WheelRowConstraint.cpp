#include "engine/physics/WheelRowConstraint.h"

namespace engine {

WheelRowConstraint::WheelRowConstraint(btRigidBody& body) : btTypedConstraint(D6_CONSTRAINT_TYPE, body) {}

void WheelRowConstraint::getInfo1(btConstraintInfo1* info) {
    info->m_numConstraintRows = static_cast<int>(rows.size());
    info->nub = 0;
}

void WheelRowConstraint::getInfo2(btConstraintInfo2* info) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i) * info->rowskip;
        const Row& r = rows[i];
        const btVector3 angular = r.arm.cross(r.axis);
        for (int j = 0; j < 3; ++j) {
            info->m_J1linearAxis[k + j] = r.axis[j];
            info->m_J1angularAxis[k + j] = angular[j];
        }
        // Target: no slip at the contact; the bounds decide how much force that may take.
        info->m_constraintError[k] = 0;
        info->m_lowerLimit[k] = r.lower;
        info->m_upperLimit[k] = r.upper;
    }
}

}  // namespace engine
