#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() {
    ++changeVersion;
    dirty = true;
    for (Transform* c : children) c->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty) return;
    Mat4 local = glm::translate(Mat4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(Mat4(1.0f), localScl);
    if (parentTransform) {
        worldMatrix = parentTransform->localToWorldMatrix() * local;
        worldRot = parentTransform->rotation() * localRot;
    } else {
        worldMatrix = local;
        worldRot = localRot;
    }
    dirty = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return worldMatrix;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat r) {
    localRot = glm::normalize(r);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScl = s;
    MarkDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    Refresh();
    return worldRot;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScl;
    for (Transform* p = parentTransform; p; p = p->parentTransform) s *= p->localScl;
    return s;
}

void Transform::SetPosition(Vec3 p) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(Quat r) {
    localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * r : r);
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 e, Space space) {
    Quat q = Math::Euler(e);
    if (space == Space::Self)
        SetLocalRotation(localRot * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRot * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Math::LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[index];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parentTransform ? parentTransform->children : World::Current().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parentTransform ? parentTransform->children : World::Current().MutableRoots();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::Detach() {
    auto& list = parentTransform ? parentTransform->children : World::Current().MutableRoots();
    std::erase(list, this);
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make '" + name() + "' a child of its own descendant '" + newParent->name() + "'");
        return;
    }
    Vec3 worldPos = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    Detach();
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);
    else
        World::Current().MutableRoots().push_back(this);
    if (worldPositionStays) {
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRot = glm::normalize(newParent ? glm::inverse(newParent->rotation()) * worldRotation : worldRotation);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScl = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                        ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    MarkDirty();
    gameObject().HierarchyChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->children)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

}  // namespace engine
