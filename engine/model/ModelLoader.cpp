#include "engine/model/ModelLoader.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Log.h"
#include "engine/model/GltfLibrary.h"
#include "engine/model/ModelAxes.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Thrown inside the reader only; Load and Read turn it into the refusal.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Refuse(const std::string& why) { throw Refusal(why); }

std::string Str(std::size_t v) { return std::to_string(v); }

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > ModelLoader::MAX_FILE_BYTES) {
        error = "is larger than " + Str(ModelLoader::MAX_FILE_BYTES >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Files a model names (buffers, images) must lie inside its own folder: a name like "../../x" or an
// absolute path is refused. A model read from bytes may name no file at all.
struct FileScope {
    bool allowed = false;
    fs::path folder;

    bool Contains(const std::string& file) const {
        if (!allowed) return false;
        std::error_code ec;
        const fs::path resolved = fs::weakly_canonical(fs::absolute(file, ec), ec);
        if (ec) return false;
        auto [f, r] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
        return f == folder.end() && r != resolved.end();
    }
};

// Reports files outside the folder as present, so reading them fails with the reason rather than as missing.
bool ScopedFileExists(const std::string& path, void* user) {
    const auto* scope = static_cast<const FileScope*>(user);
    std::error_code ec;
    return !scope->allowed || fs::is_regular_file(path, ec);
}

std::string KeepPath(const std::string& path, void*) { return path; }

bool ScopedReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    const auto* scope = static_cast<const FileScope*>(user);
    if (!scope->allowed) {
        if (err) *err += "a model read from memory may not name other files";
        return false;
    }
    if (!scope->Contains(path)) {
        if (err) *err += "it names a file outside its folder";
        return false;
    }
    std::string why;
    if (!ReadWholeFile(path, *out, why)) {
        if (err) *err += why;
        return false;
    }
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed while loading";
    return false;
}

// Images stay encoded until the reader has checked where their bytes come from.
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void*) {
    if (image->bufferView != -1) return true;
    if (!bytes || size <= 0) {
        if (err) *err += "an image has no data";
        return false;
    }
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

bool Finite(Vec4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

struct ByteRange {
    const std::uint8_t* data;
    std::size_t size;
};

class Reader {
  public:
    explicit Reader(const tinygltf::Model& model) : g(model) {}

    Model Run(std::string name) {
        static const char* const KNOWN[] = {"KHR_materials_unlit", "KHR_materials_emissive_strength",
                                            "KHR_materials_specular", "KHR_texture_transform"};
        for (const std::string& ext : g.extensionsRequired)
            if (std::find(std::begin(KNOWN), std::end(KNOWN), ext) == std::end(KNOWN))
                Refuse("it needs the extension " + ext + ", which is not supported");
        out.name = std::move(name);
        Nodes();
        return std::move(out);
    }

  private:
    ByteRange View(int index, const std::string& what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= g.bufferViews.size())
            Refuse(what + " uses buffer view " + std::to_string(index) + ", which does not exist");
        const tinygltf::BufferView& v = g.bufferViews[index];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= g.buffers.size())
            Refuse("buffer view " + std::to_string(index) + " uses a buffer that does not exist");
        const std::vector<unsigned char>& data = g.buffers[v.buffer].data;
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            Refuse("buffer view " + std::to_string(index) + " reaches past the end of its buffer");
        return {data.data() + v.byteOffset, v.byteLength};
    }

    struct Elements {
        const std::uint8_t* base;
        std::size_t stride;
        std::size_t count;
        int componentType;
        int components;
        bool normalized;
    };

    Elements Accessor(int index, const std::string& what, std::size_t maxCount) const {
        if (index < 0 || static_cast<std::size_t>(index) >= g.accessors.size())
            Refuse(what + " uses accessor " + std::to_string(index) + ", which does not exist");
        const tinygltf::Accessor& a = g.accessors[index];
        const std::string self = "accessor " + std::to_string(index) + " (" + what + ")";
        if (a.sparse.isSparse) Refuse(self + " is sparse, which is not supported");
        if (a.count > maxCount) Refuse(self + " has " + Str(a.count) + " elements, more than " + Str(maxCount));
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (components <= 0 || componentSize <= 0) Refuse(self + " has an unknown type");
        if (a.bufferView < 0) Refuse(self + " has no data");
        const ByteRange view = View(a.bufferView, self);
        const std::size_t element = static_cast<std::size_t>(components) * componentSize;
        const std::size_t declared = g.bufferViews[a.bufferView].byteStride;
        const std::size_t stride = declared ? declared : element;
        if (stride < element || stride > 256) Refuse(self + " has a byte stride of " + Str(stride));
        if (a.count > 0 && (a.byteOffset > view.size || (a.count - 1) * stride + element > view.size - a.byteOffset))
            Refuse(self + " reaches past the end of its buffer view");
        return {view.data + a.byteOffset, stride, a.count, a.componentType, components, a.normalized};
    }

    static float Component(const Elements& e, const std::uint8_t* at, bool normalizedIntegers) {
        switch (e.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, at, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                if (normalizedIntegers) return *at / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                if (normalizedIntegers) {
                    std::uint16_t s;
                    std::memcpy(&s, at, 2);
                    return s / 65535.0f;
                }
                break;
        }
        return NAN;
    }

    // Reads float vectors (VEC2..VEC4) into Vec4, missing components taken from fill. Integer components
    // are accepted only where the format allows them, normalised.
    std::vector<Vec4> Vectors(int index, const std::string& what, std::initializer_list<int> types,
                              bool integersAllowed, Vec4 fill = Vec4(0.0f)) const {
        const Elements e = Accessor(index, what, MAX_VERTICES_READ);
        const tinygltf::Accessor& a = g.accessors[index];
        if (std::find(types.begin(), types.end(), a.type) == types.end())
            Refuse("accessor " + std::to_string(index) + " (" + what + ") has the wrong type");
        const bool floats = e.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        const bool ints = integersAllowed && e.normalized &&
                          (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                           e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        if (!floats && !ints)
            Refuse("accessor " + std::to_string(index) + " (" + what + ") has an unsupported component type");
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(e.componentType));
        std::vector<Vec4> values(e.count, fill);
        for (std::size_t i = 0; i < e.count; ++i) {
            const std::uint8_t* at = e.base + i * e.stride;
            for (int c = 0; c < e.components && c < 4; ++c) values[i][c] = Component(e, at + c * size, ints);
            if (!Finite(values[i])) Refuse("accessor " + std::to_string(index) + " (" + what + ") holds a non-number");
        }
        return values;
    }

    std::vector<std::uint32_t> Indices(int index, std::size_t vertexCount) const {
        const Elements e = Accessor(index, "indices", ModelLoader::MAX_INDICES);
        if (g.accessors[index].type != TINYGLTF_TYPE_SCALAR) Refuse("the indices are not scalars");
        std::vector<std::uint32_t> out(e.count);
        for (std::size_t i = 0; i < e.count; ++i) {
            const std::uint8_t* at = e.base + i * e.stride;
            std::uint32_t v;
            switch (e.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *at; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, at, 2);
                    v = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, at, 4); break;
                default: Refuse("the indices have an unsupported component type");
            }
            if (v >= vertexCount)
                Refuse("index " + Str(v) + " points past the " + Str(vertexCount) + " vertices of its mesh");
            out[i] = v;
        }
        return out;
    }

    std::shared_ptr<Mesh> Primitive(int meshIndex, int primitiveIndex) {
        const tinygltf::Mesh& gm = g.meshes[meshIndex];
        const tinygltf::Primitive& p = gm.primitives[primitiveIndex];
        const std::string what = "mesh " + std::to_string(meshIndex) + " part " + std::to_string(primitiveIndex);
        if (p.mode != TINYGLTF_MODE_TRIANGLES)
            Refuse(what + " draws points, lines or strips (mode " + std::to_string(p.mode) +
                   "); only triangle lists are supported");
        auto attribute = [&](const char* key) {
            auto it = p.attributes.find(key);
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int position = attribute("POSITION");
        if (position < 0) Refuse(what + " has no positions");
        auto mesh = std::make_shared<Mesh>(gm.primitives.size() > 1 ? gm.name + "_" + std::to_string(primitiveIndex)
                                                                      : gm.name);
        for (const Vec4& v : Vectors(position, what + " positions", {TINYGLTF_TYPE_VEC3}, false))
            mesh->vertices.push_back(ModelAxes::Point(Vec3(v)));
        const std::size_t n = mesh->vertices.size();
        auto sameCount = [&](std::size_t count, const char* kind) {
            if (count != n) Refuse(what + " has " + Str(count) + " " + kind + " for " + Str(n) + " vertices");
        };
        if (const int normal = attribute("NORMAL"); normal >= 0) {
            for (const Vec4& v : Vectors(normal, what + " normals", {TINYGLTF_TYPE_VEC3}, false))
                mesh->normals.push_back(ModelAxes::Point(Vec3(v)));
            sameCount(mesh->normals.size(), "normals");
        }
        if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
            for (const Vec4& v : Vectors(uv, what + " texture coordinates", {TINYGLTF_TYPE_VEC2}, true))
                mesh->uv.emplace_back(v.x, v.y);
            sameCount(mesh->uv.size(), "texture coordinates");
        }
        if (const int color = attribute("COLOR_0"); color >= 0) {
            mesh->colors = Vectors(color, what + " colours", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, true,
                                   Vec4(0, 0, 0, 1));
            sameCount(mesh->colors.size(), "colours");
        }
        if (p.indices >= 0) {
            mesh->indices = Indices(p.indices, n);
        } else {
            mesh->indices.resize(n);
            for (std::size_t i = 0; i < n; ++i) mesh->indices[i] = static_cast<std::uint32_t>(i);
        }
        if (mesh->indices.size() % 3 != 0) Refuse(what + " has a triangle list that does not divide by three");
        const std::string problem = mesh->Validate();
        if (!problem.empty()) Refuse(what + ": " + problem);
        mesh->MarkChanged();
        return mesh;
    }

    std::shared_ptr<Texture> TextureOf(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= g.textures.size())
            Refuse("a material uses texture " + std::to_string(index) + ", which does not exist");
        if (auto it = textures.find(index); it != textures.end()) return it->second;
        const tinygltf::Texture& t = g.textures[index];
        if (t.source < 0 || static_cast<std::size_t>(t.source) >= g.images.size())
            Refuse("texture " + std::to_string(index) + " has no image");
        const tinygltf::Image& img = g.images[t.source];
        const std::string what = "image " + std::to_string(t.source);
        std::vector<std::uint8_t> bytes;
        if (img.bufferView >= 0) {
            const ByteRange r = View(img.bufferView, what);
            bytes.assign(r.data, r.data + r.size);
        } else {
            bytes = img.image;
        }
        int w = 0, h = 0, comp = 0;
        if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
            !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp))
            Refuse(what + " is not a picture this engine can read");
        if (w <= 0 || h <= 0 || w > ModelLoader::MAX_IMAGE_SIDE || h > ModelLoader::MAX_IMAGE_SIDE)
            Refuse(what + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                   std::to_string(ModelLoader::MAX_IMAGE_SIDE) + " on a side");
        std::shared_ptr<Texture> tex = Texture::Decode(bytes, img.name.empty() ? what : img.name);
        if (!tex) Refuse(what + " cannot be decoded");
        if (t.sampler >= 0 && static_cast<std::size_t>(t.sampler) < g.samplers.size()) {
            const tinygltf::Sampler& s = g.samplers[t.sampler];
            if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->filter = Texture::Filter::Point;
            else if (s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR || s.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
                tex->filter = Texture::Filter::Bilinear;
            if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) tex->wrap = Texture::Wrap::Clamp;
        }
        textures[index] = tex;
        return tex;
    }

    static const tinygltf::Value* Extension(const tinygltf::ExtensionMap& map, const char* name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }
    static float Number(const tinygltf::Value* object, const char* key, float fallback) {
        if (!object || !object->IsObject() || !object->Has(key)) return fallback;
        const tinygltf::Value& v = object->Get(key);
        return v.IsNumber() ? static_cast<float>(v.GetNumberAsDouble()) : fallback;
    }

    static Vec2 Pair(const tinygltf::Value& object, const char* key, Vec2 fallback) {
        if (!object.IsObject() || !object.Has(key)) return fallback;
        const tinygltf::Value& v = object.Get(key);
        if (!v.IsArray() || v.ArrayLen() != 2 || !v.Get(0).IsNumber() || !v.Get(1).IsNumber()) return fallback;
        return Vec2(v.Get(0).GetNumberAsDouble(), v.Get(1).GetNumberAsDouble());
    }

    int MaterialIndex(int index) {
        if (index < 0) return -1;
        if (static_cast<std::size_t>(index) >= g.materials.size())
            Refuse("a mesh uses material " + std::to_string(index) + ", which does not exist");
        if (auto it = materialIndex.find(index); it != materialIndex.end()) return it->second;
        const tinygltf::Material& gm = g.materials[index];
        const auto& pbr = gm.pbrMetallicRoughness;
        auto m = Material::Create({1, 1, 1, 1}, gm.name);
        if (pbr.baseColorFactor.size() == 4)
            m->color = Vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                            pbr.baseColorFactor[3]);
        if (pbr.baseColorTexture.index >= 0) {
            m->texture = TextureOf(pbr.baseColorTexture.index);
            if (const tinygltf::Value* t = Extension(pbr.baseColorTexture.extensions, "KHR_texture_transform")) {
                m->textureOffset = Pair(*t, "offset", m->textureOffset);
                m->textureScale = Pair(*t, "scale", m->textureScale);
            }
        }
        if (gm.emissiveFactor.size() == 3) {
            const float strength =
                Number(Extension(gm.extensions, "KHR_materials_emissive_strength"), "emissiveStrength", 1.0f);
            m->emission = Vec3(gm.emissiveFactor[0], gm.emissiveFactor[1], gm.emissiveFactor[2]) * strength;
        }
        if (gm.alphaMode == "MASK") {
            // A cut-off of 0 keeps every fragment but still draws opaque; the engine needs a value above 0.
            m->alphaCutoff = std::max(static_cast<float>(gm.alphaCutoff), 1e-4f);
        } else if (gm.alphaMode == "BLEND") {
            m->forceTransparent = true;
        } else if (gm.alphaMode == "OPAQUE") {
            m->color.w = 1.0f;
        } else {
            Refuse("material " + std::to_string(index) + " has the unknown alpha mode " + gm.alphaMode);
        }
        m->doubleSided = gm.doubleSided;
        if (Extension(gm.extensions, "KHR_materials_unlit")) m->shading = Material::Shading::Unlit;
        m->smoothness = Math::Clamp01(1.0f - static_cast<float>(pbr.roughnessFactor));
        m->specular = std::max(0.0f, Number(Extension(gm.extensions, "KHR_materials_specular"), "specularFactor", 0.0f));
        if (!Finite(m->color) || !Finite(Vec4(m->emission, m->alphaCutoff)) || !std::isfinite(m->specular) ||
            !Finite(Vec4(m->textureScale, m->textureOffset)) ||
            !std::isfinite(m->smoothness))
            Refuse("material " + std::to_string(index) + " holds a non-number");
        const int at = static_cast<int>(out.materials.size());
        out.materials.push_back(std::move(m));
        materialIndex[index] = at;
        return at;
    }

    void Place(const tinygltf::Node& n, ModelNode& node, int index) {
        auto bad = [&] { Refuse("node " + std::to_string(index) + " has a broken placement"); };
        if (n.matrix.size() == 16) {
            Mat4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[c * 4 + r]);
            Vec3 skew;
            Vec4 perspective;
            if (!glm::decompose(ModelAxes::Matrix(m), node.scale, node.rotation, node.position, skew, perspective))
                bad();
        } else {
            if (n.translation.size() == 3)
                node.position = ModelAxes::Point(Vec3(n.translation[0], n.translation[1], n.translation[2]));
            if (n.rotation.size() == 4)
                node.rotation = ModelAxes::Rotation(glm::normalize(Quat(static_cast<float>(n.rotation[3]),
                                                                        static_cast<float>(n.rotation[0]),
                                                                        static_cast<float>(n.rotation[1]),
                                                                        static_cast<float>(n.rotation[2]))));
            if (n.scale.size() == 3) node.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
        }
        const Quat& q = node.rotation;
        if (!Finite(Vec4(node.position, 0)) || !Finite(Vec4(node.scale, 0)) || !Finite(Vec4(q.x, q.y, q.z, q.w)))
            bad();
    }

    void Nodes() {
        const std::size_t count = g.nodes.size();
        if (count > ModelLoader::MAX_NODES) Refuse("it has " + Str(count) + " nodes, more than " + Str(ModelLoader::MAX_NODES));
        std::vector<int> parent(count, -1);
        for (std::size_t i = 0; i < count; ++i)
            for (int c : g.nodes[i].children) {
                if (c < 0 || static_cast<std::size_t>(c) >= count)
                    Refuse("node " + Str(i) + " has child " + std::to_string(c) + ", which does not exist");
                if (parent[c] != -1 || static_cast<std::size_t>(c) == i)
                    Refuse("node " + std::to_string(c) + " has more than one parent");
                parent[c] = static_cast<int>(i);
            }
        // With one parent each, a loop or an over-deep tree shows as a parent chain that does not end.
        for (std::size_t i = 0; i < count; ++i) {
            int depth = 0;
            for (int p = parent[i]; p != -1; p = parent[p])
                if (++depth > ModelLoader::MAX_DEPTH)
                    Refuse("the node tree loops or is deeper than " + std::to_string(ModelLoader::MAX_DEPTH));
        }

        out.nodes.resize(count);
        // Parts that read the same accessors are one mesh, even under different glTF meshes.
        std::map<std::string, int> meshIndex;
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Node& n = g.nodes[i];
            ModelNode& node = out.nodes[i];
            node.name = n.name;
            node.children = n.children;
            Place(n, node, static_cast<int>(i));
            if (n.mesh < 0) continue;
            if (static_cast<std::size_t>(n.mesh) >= g.meshes.size())
                Refuse("node " + Str(i) + " uses mesh " + std::to_string(n.mesh) + ", which does not exist");
            const tinygltf::Mesh& gm = g.meshes[n.mesh];
            for (std::size_t j = 0; j < gm.primitives.size(); ++j) {
                const tinygltf::Primitive& p = gm.primitives[j];
                std::string key = std::to_string(p.indices) + "/" + std::to_string(p.mode);
                for (const auto& [attribute, accessor] : p.attributes)
                    if (attribute == "POSITION" || attribute == "NORMAL" || attribute == "TEXCOORD_0" ||
                        attribute == "COLOR_0")
                        key += "/" + attribute + "=" + std::to_string(accessor);
                auto [it, added] = meshIndex.try_emplace(std::move(key), static_cast<int>(out.meshes.size()));
                if (added) out.meshes.push_back(Primitive(n.mesh, static_cast<int>(j)));
                node.parts.push_back({it->second, MaterialIndex(gm.primitives[j].material)});
            }
        }

        const int scene = g.defaultScene >= 0 ? g.defaultScene : (g.scenes.empty() ? -1 : 0);
        if (scene >= static_cast<int>(g.scenes.size())) Refuse("its default scene does not exist");
        if (scene < 0) {
            for (std::size_t i = 0; i < count; ++i)
                if (parent[i] == -1) out.roots.push_back(static_cast<int>(i));
            return;
        }
        std::vector<bool> seen(count, false);
        for (int r : g.scenes[scene].nodes) {
            if (r < 0 || static_cast<std::size_t>(r) >= count)
                Refuse("the scene lists node " + std::to_string(r) + ", which does not exist");
            if (parent[r] != -1 || seen[r]) Refuse("the scene lists node " + std::to_string(r) + " twice or as a child");
            seen[r] = true;
            out.roots.push_back(r);
        }
    }

    static constexpr std::size_t MAX_VERTICES_READ = ModelLoader::MAX_VERTICES;
    const tinygltf::Model& g;
    Model out;
    std::map<int, std::shared_ptr<Texture>> textures;
    std::map<int, int> materialIndex;
};

std::optional<Model> Parse(const std::vector<std::uint8_t>& bytes, const std::string& name, const FileScope& scope,
                           std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<Model> {
        const std::string line = "Model " + name + " is refused: " + why;
        Log::Error(line);
        if (error) *error = line;
        return std::nullopt;
    };
    if (bytes.size() > ModelLoader::MAX_FILE_BYTES) return refuse("it is larger than 256 MB");
    if (bytes.empty()) return refuse("it is empty");
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepEncodedImage, nullptr);
    loader.SetFsCallbacks({ScopedFileExists, KeepPath, ScopedReadFile, RefuseWrite,
                           const_cast<FileScope*>(&scope)});
    tinygltf::Model g;
    std::string err, warn;
    bool ok = false;
    const std::string base = scope.allowed ? scope.folder.string() : std::string();
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                                  static_cast<unsigned>(bytes.size()), base)
                    : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned>(bytes.size()), base);
    } catch (const std::exception& e) {
        ok = false;
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        for (char& c : err)
            if (c == '\n') c = ';';
        return refuse(err.empty() ? "it is not a glTF 2.0 model" : err);
    }
    try {
        return Reader(g).Run(fs::path(name).stem().string());
    } catch (const Refusal& r) {
        return refuse(r.what());
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}

}  // namespace

std::optional<Model> ModelLoader::Load(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, why)) {
        const std::string line = "Model " + path + " " + why;
        Log::Error(line);
        if (error) *error = line;
        return std::nullopt;
    }
    FileScope scope;
    std::error_code ec;
    scope.folder = fs::weakly_canonical(fs::absolute(fs::path(path).parent_path(), ec), ec);
    scope.allowed = !ec;
    return Parse(bytes, path, scope, error);
}

std::optional<Model> ModelLoader::Read(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                       std::string* error) {
    return Parse(bytes, name, FileScope{}, error);
}

GameObject* ModelLoader::Instantiate(const std::string& path, GameObject* parent) {
    std::optional<Model> model = Load(path);
    return model ? model->Instantiate(parent) : nullptr;
}

}  // namespace engine
