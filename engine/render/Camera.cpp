#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

Camera::Camera(const Camera& o)
    : Behaviour(o),
      fieldOfView(o.fieldOfView),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      cullingMask(o.cullingMask),
      depth(o.depth),
      rect(o.rect),
      targetTexture(o.targetTexture) {}

Camera* Camera::main() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    RenderSystem* rs = world->Find<RenderSystem>();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->gameObject().CompareTag(MAIN_CAMERA_TAG)) return c;
    return nullptr;
}

float Camera::targetWidth() const {
    return targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width);
}
float Camera::targetHeight() const {
    return targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height);
}

float Camera::pixelWidth() const {
    return std::max(1.0f, targetWidth() * rect.z);
}
float Camera::pixelHeight() const {
    return std::max(1.0f, targetHeight() * rect.w);
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.0f), -t.position());
}

Mat4 Camera::projectionMatrix(float aspectRatio, float farClip) const {
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClip, n * 1.001f);
    if (orthographic) {
        const float h = std::max(orthographicSize, 1e-4f);
        const float w = h * std::max(aspectRatio, 1e-4f);
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspectiveLH_NO(fov * Math::Deg2Rad, std::max(aspectRatio, 1e-4f), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {(rect.x + v.x * rect.z) * targetWidth(), (rect.y + v.y * rect.w) * targetHeight(), v.z};
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    const Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const Vec2 ndc = vp * 2.0f - Vec2(1.0f);
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 b = inv * Vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return Ray{Vec3(a), glm::normalize(Vec3(b - a))};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec2 vp{(screen.x / targetWidth() - rect.x) / rect.z, (screen.y / targetHeight() - rect.y) / rect.w};
    return ViewportPointToRay(vp);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 vp{(screen.x / targetWidth() - rect.x) / rect.z, (screen.y / targetHeight() - rect.y) / rect.w};
    const Ray r = ViewportPointToRay(vp);
    // z is a distance along the camera's forward axis, not along the ray.
    const Vec3 fwd = transform().forward();
    const Vec3 eye = transform().position();
    const float along = glm::dot(r.origin - eye, fwd);
    const float cosine = std::max(glm::dot(r.direction, fwd), 1e-6f);
    return r.origin + r.direction * ((screen.z - along) / cosine);
}

void Camera::OnEnable() {
    registeredWith = &World::Current().Get<RenderSystem>();
    registeredWith->AddCamera(this);
}

void Camera::OnDisable() {
    if (registeredWith) registeredWith->RemoveCamera(this);
    registeredWith = nullptr;
}

}  // namespace engine
