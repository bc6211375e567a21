#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Material::Material(Vec4 c, std::string n) : name(std::move(n)), color(c), materialId(NextId()) {}

Material::Material(const Material& o)
    : name(o.name),
      color(o.color),
      texture(o.texture),
      textureScale(o.textureScale),
      textureOffset(o.textureOffset),
      shading(o.shading),
      doubleSided(o.doubleSided),
      receivesFog(o.receivesFog),
      forceTransparent(o.forceTransparent),
      emission(o.emission),
      specular(o.specular),
      smoothness(o.smoothness),
      alphaCutoff(o.alphaCutoff),
      splatControl(o.splatControl),
      splatLayers(o.splatLayers),
      splatTiling(o.splatTiling),
      materialId(NextId()) {}

}  // namespace engine
