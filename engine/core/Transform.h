// Placement of a GameObject and its place in the hierarchy: local position, rotation and scale,
// the world placement derived from the parents, and the ordered children.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
    RINGLINE_COMPONENT(Transform)
public:
    Transform() = default;
    // A copy keeps the local placement only; the clone is parented by whoever made it.
    Transform(const Transform& o)
        : Component(o), localPos(o.localPos), localRot(o.localRot), localScl(o.localScl) {}

    Vec3 localPosition() const { return localPos; }
    Quat localRotation() const { return localRot; }
    Vec3 localScale() const { return localScl; }
    Vec3 localEulerAngles() const { return Math::EulerAngles(localRot); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Math::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetEulerAngles(Vec3 e) { SetRotation(Math::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Math::Forward(); }
    Vec3 right() const { return rotation() * Math::Right(); }
    Vec3 up() const { return rotation() * Math::Up(); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 TransformVector(Vec3 v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
    Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 InverseTransformVector(Vec3 v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0)); }

    void Translate(Vec3 delta, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Math::Up());
    void LookAt(const Transform& target, Vec3 worldUp = Math::Up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parentTransform; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path "A/B/C" below this transform; inactive ones included.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& Children() const { return children; }

    // Changes whenever the world placement may have changed (own or a parent's change).
    std::uint64_t version() const { return changeVersion; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Detach();

    Vec3 localPos{0, 0, 0};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    mutable Mat4 worldMatrix{1.0f};
    mutable Quat worldRot{1, 0, 0, 0};
    mutable bool dirty = true;
    std::uint64_t changeVersion = 1;
    void Refresh() const;
};

}  // namespace engine
