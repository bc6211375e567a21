// Solver rows of a body's wheel contacts (along each tyre: drive, brake, rolling resistance; across:
// side grip). The physics world keeps one per body with wheels; the WheelContacts fill it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Rows are impulses bounded by the torques and the grip, aiming at zero slip: inside the solver a
// brake behaves as static friction and holds a standing vehicle without creep.
class WheelRowConstraint final : public btTypedConstraint {
  public:
    struct Row {
        btVector3 axis;
        btVector3 arm;          // from the centre of mass to where the force acts
        btScalar lower, upper;  // impulse bounds for the step
    };

    explicit WheelRowConstraint(btRigidBody& body);

    void Clear() { rows.clear(); }
    void Add(const Row& row) { rows.push_back(row); }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

  private:
    std::vector<Row> rows;
};

}  // namespace engine
