/*
 * Turns an in-memory Model into glTF 2.0, as bytes or as a file. Write picks text or binary from
 * the path and calls ToBytes, which has a Builder fill a tinygltf document and then serializes it.
 * The Builder copies nodes in order and pulls in meshes, materials and textures as node parts
 * refer to them, so a resource that no node draws is not written. Geometry and encoded images all
 * go into one shared buffer, reached through buffer views. Bad references inside the model throw,
 * and ToBytes turns the exception into a logged error and an empty result.
 */
#include "engine/model/ModelWriter.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/model/GltfLibrary.h"
#include "engine/model/ModelAxes.h"

namespace engine {

namespace {

using Object = tinygltf::Value::Object;
using Array = tinygltf::Value::Array;

// Carries the reason out of the nested Builder calls; ToBytes catches it as std::exception and
// reports its text.
struct WriteFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

tinygltf::Value Numbers(std::initializer_list<double> values) {
    Array a;
    for (double v : values) a.emplace_back(v);
    return tinygltf::Value(std::move(a));
}

// Good for one Build only, since that moves the finished document out. The resource functions
// append to g and hand back indices, not references, because a later append may reallocate the
// vectors in g.
class Builder {
  public:
    // The one buffer is created up front because AddView writes to g.buffers[0] without checking.
    explicit Builder(const Model& m) : model(m) {
        g.asset.version = "2.0";
        g.asset.generator = "Ringline ModelWriter";
        g.buffers.emplace_back();
    }

    tinygltf::Model Build() {
        std::vector<int> meshOfNode(model.nodes.size(), -1);
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            const ModelNode& n = model.nodes[i];
            tinygltf::Node node;
            node.name = n.name;
            const Vec3 p = ModelAxes::Point(n.position);
            const Quat q = ModelAxes::Rotation(n.rotation);
            node.translation = {p.x, p.y, p.z};
            node.rotation = {q.x, q.y, q.z, q.w};
            node.scale = {n.scale.x, n.scale.y, n.scale.z};
            // Nodes are appended in model order, one for one, so child and root indices carry over
            // unchanged. A child may come later in the list, hence the check against the model's
            // size rather than against the nodes written so far.
            for (int c : n.children) {
                if (c < 0 || static_cast<std::size_t>(c) >= model.nodes.size())
                    throw WriteFailure("node " + std::to_string(i) + " has a child that does not exist");
                node.children.push_back(c);
            }
            // Each part becomes one primitive of a mesh made for this node. Nodes that draw the
            // same geometry get separate glTF meshes, but their primitives share accessors and
            // materials.
            if (!n.parts.empty()) {
                tinygltf::Mesh mesh;
                mesh.name = n.name;
                for (const ModelNode::Part& part : n.parts) mesh.primitives.push_back(Primitive(part));
                node.mesh = static_cast<int>(g.meshes.size());
                g.meshes.push_back(std::move(mesh));
            }
            g.nodes.push_back(std::move(node));
        }
        tinygltf::Scene scene;
        scene.name = model.name;
        for (int r : model.roots) {
            if (r < 0 || static_cast<std::size_t>(r) >= model.nodes.size())
                throw WriteFailure("a top node does not exist");
            scene.nodes.push_back(r);
        }
        g.scenes.push_back(std::move(scene));
        g.defaultScene = 0;
        // glTF does not allow a zero-length buffer, so a model of bare nodes gets none. This has
        // to come after all the nodes, as AddView needs the buffer until then.
        if (g.buffers[0].data.empty()) g.buffers.clear();
        return std::move(g);
    }

  private:
    // Appends bytes as a new buffer view, 4-byte aligned as accessors need.
    int AddView(const void* data, std::size_t size, int target) {
        std::vector<unsigned char>& buffer = g.buffers[0].data;
        // Rounds the end up to a multiple of 4 with zero bytes: a size of 5 becomes 8, and 8 stays
        // 8. The offset must be read after this padding.
        buffer.resize((buffer.size() + 3) & ~std::size_t(3), 0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = size;
        view.target = target;
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
        g.bufferViews.push_back(view);
        return static_cast<int>(g.bufferViews.size()) - 1;
    }

    // The caller must pass a type and componentType that match T's memory layout, because the
    // elements are copied as raw, tightly packed bytes. Vec3 with FLOAT, for instance, means 12
    // bytes per element.
    template <class T>
    int AddAccessor(const std::vector<T>& values, int type, int componentType, int target) {
        tinygltf::Accessor a;
        a.bufferView = AddView(values.data(), values.size() * sizeof(T), target);
        a.componentType = componentType;
        a.type = type;
        a.count = values.size();
        g.accessors.push_back(std::move(a));
        return static_cast<int>(g.accessors.size()) - 1;
    }

    tinygltf::Primitive Primitive(const ModelNode::Part& part) {
        if (part.mesh < 0 || static_cast<std::size_t>(part.mesh) >= model.meshes.size() || !model.meshes[part.mesh])
            throw WriteFailure("a node draws a mesh that does not exist");
        tinygltf::Primitive p;
        p.mode = TINYGLTF_MODE_TRIANGLES;
        const Mesh& mesh = *model.meshes[part.mesh];
        // Looked up by address, so a mesh used by many parts is converted and stored once.
        // MeshAccessors runs before the entry is inserted, so a mesh that throws leaves none
        // behind.
        auto found = meshAccessors.find(&mesh);
        if (found == meshAccessors.end()) found = meshAccessors.emplace(&mesh, MeshAccessors(mesh)).first;
        p.attributes = found->second.attributes;
        p.indices = found->second.indices;
        // A negative index means no material; the primitive then names none and readers apply
        // glTF's default.
        if (part.material >= 0) {
            if (static_cast<std::size_t>(part.material) >= model.materials.size() || !model.materials[part.material])
                throw WriteFailure("a node uses a material that does not exist");
            p.material = MaterialIndex(*model.materials[part.material]);
        }
        return p;
    }

    struct Accessors {
        std::map<std::string, int> attributes;
        int indices = -1;
    };

    // Converts one mesh into accessors. Positions and indices are always written, the other
    // attributes only when the mesh has them.
    Accessors MeshAccessors(const Mesh& mesh) {
        const std::string problem = mesh.Validate();
        if (!problem.empty()) throw WriteFailure("mesh " + mesh.name + ": " + problem);
        if (mesh.vertices.empty()) throw WriteFailure("mesh " + mesh.name + " has no vertices");
        Accessors out;
        std::vector<Vec3> positions;
        positions.reserve(mesh.vertices.size());
        // Starting from the opposite extremes lets the first vertex set both bounds, which is why
        // an empty mesh is refused above. The bounds are taken after axis conversion, since a
        // flipped axis would swap minimum and maximum. glTF requires them on POSITION.
        Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Vec3& v : mesh.vertices) {
            positions.push_back(ModelAxes::Point(v));
            lo = glm::min(lo, positions.back());
            hi = glm::max(hi, positions.back());
        }
        const int pos = AddAccessor(positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        g.accessors[pos].minValues = {lo.x, lo.y, lo.z};
        g.accessors[pos].maxValues = {hi.x, hi.y, hi.z};
        out.attributes["POSITION"] = pos;
        if (!mesh.normals.empty()) {
            std::vector<Vec3> normals;
            for (const Vec3& n : mesh.normals) normals.push_back(ModelAxes::Point(n));
            out.attributes["NORMAL"] =
                AddAccessor(normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        if (!mesh.uv.empty())
            out.attributes["TEXCOORD_0"] =
                AddAccessor(mesh.uv, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!mesh.colors.empty())
            out.attributes["COLOR_0"] =
                AddAccessor(mesh.colors, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        out.indices = AddAccessor(mesh.indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                  TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        return out;
    }

    // glTF wants every extension that appears in the document listed here, without repeats, so
    // call this wherever an extension is written.
    void Use(const std::string& extension) {
        if (std::find(g.extensionsUsed.begin(), g.extensionsUsed.end(), extension) == g.extensionsUsed.end())
            g.extensionsUsed.push_back(extension);
    }

    // Encodes a texture as PNG inside the shared buffer and adds its image, sampler and texture
    // entries. Later calls for the same texture return the stored index.
    int TextureIndex(const Texture& t) {
        if (auto it = textureIndex.find(&t); it != textureIndex.end()) return it->second;
        std::vector<unsigned char> png;
        // stb hands the encoded data to this callback, which appends, so the result is right
        // however many pieces arrive.
        auto append = [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        };
        // The size test comes first so the encoder never sees an empty image. Pixels are passed as
        // 4 channels with no row padding: a width of 256 gives a stride of 1024 bytes.
        if (t.width() <= 0 || t.height() <= 0 ||
            !stbi_write_png_to_func(append, &png, t.width(), t.height(), 4, t.pixels().data(), t.width() * 4))
            throw WriteFailure("texture " + t.name + " cannot be encoded");
        tinygltf::Image image;
        image.name = t.name;
        // An image stored in a buffer view has no file name to tell its format, so glTF requires
        // the type.
        image.mimeType = "image/png";
        image.bufferView = AddView(png.data(), png.size(), 0);
        g.images.push_back(std::move(image));

        tinygltf::Sampler sampler;
        sampler.magFilter = t.filter == Texture::Filter::Point ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
        // Only minification can use mipmaps: Point and Bilinear stay without them, and any other
        // filter blends between levels.
        sampler.minFilter = t.filter == Texture::Filter::Point      ? TINYGLTF_TEXTURE_FILTER_NEAREST
                            : t.filter == Texture::Filter::Bilinear ? TINYGLTF_TEXTURE_FILTER_LINEAR
                                                                    : TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        const int wrap = t.wrap == Texture::Wrap::Clamp ? TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE : TINYGLTF_TEXTURE_WRAP_REPEAT;
        sampler.wrapS = sampler.wrapT = wrap;
        g.samplers.push_back(sampler);

        tinygltf::Texture texture;
        texture.source = static_cast<int>(g.images.size()) - 1;
        texture.sampler = static_cast<int>(g.samplers.size()) - 1;
        g.textures.push_back(texture);
        const int index = static_cast<int>(g.textures.size()) - 1;
        textureIndex[&t] = index;
        return index;
    }

    int MaterialIndex(const Material& m) {
        if (auto it = materialIndex.find(&m); it != materialIndex.end()) return it->second;
        tinygltf::Material out;
        out.name = m.name;
        auto& pbr = out.pbrMetallicRoughness;
        pbr.baseColorFactor = {m.color.x, m.color.y, m.color.z, m.color.w};
        pbr.metallicFactor = 0.0;
        // Roughness is the inverse of smoothness: 0.25 gives 0.75. Clamping first keeps the result
        // within glTF's 0..1, so a smoothness of 1.4 gives 0.
        pbr.roughnessFactor = 1.0 - Math::Clamp01(m.smoothness);
        if (m.texture) {
            pbr.baseColorTexture.index = TextureIndex(*m.texture);
            // The extension is written only when it changes something; a material without a
            // texture drops its scale and offset.
            if (m.textureScale != Vec2(1.0f) || m.textureOffset != Vec2(0.0f)) {
                Object transform;
                transform["offset"] = Numbers({m.textureOffset.x, m.textureOffset.y});
                transform["scale"] = Numbers({m.textureScale.x, m.textureScale.y});
                pbr.baseColorTexture.extensions["KHR_texture_transform"] = tinygltf::Value(std::move(transform));
                Use("KHR_texture_transform");
            }
        }
        // glTF keeps emissive factors within 0..1; brighter lamps carry the excess as a strength.
        const float strongest = std::max({m.emission.x, m.emission.y, m.emission.z});
        // Emission (4, 2, 0) gives strength 4 and factors (1, 0.5, 0), which keeps the hue.
        // Anything up to 1 divides by 1, so black emission never divides by zero.
        const float strength = strongest > 1.0f ? strongest : 1.0f;
        out.emissiveFactor = {m.emission.x / strength, m.emission.y / strength, m.emission.z / strength};
        if (strength > 1.0f) {
            Object o;
            o["emissiveStrength"] = tinygltf::Value(static_cast<double>(strength));
            out.extensions["KHR_materials_emissive_strength"] = tinygltf::Value(std::move(o));
            Use("KHR_materials_emissive_strength");
        }
        // The cutoff takes precedence: a material that has one and is also transparent is written
        // as MASK, not BLEND.
        if (m.alphaCutoff > 0.0f) {
            out.alphaMode = "MASK";
            out.alphaCutoff = m.alphaCutoff;
        } else if (m.transparent()) {
            out.alphaMode = "BLEND";
        } else {
            out.alphaMode = "OPAQUE";
        }
        out.doubleSided = m.doubleSided;
        if (m.shading == Material::Shading::Unlit) {
            // The extension has no properties; its presence alone marks the material as unlit.
            out.extensions["KHR_materials_unlit"] = tinygltf::Value(Object{});
            Use("KHR_materials_unlit");
        }
        if (m.specular > 0.0f) {
            Object o;
            o["specularFactor"] = tinygltf::Value(static_cast<double>(m.specular));
            out.extensions["KHR_materials_specular"] = tinygltf::Value(std::move(o));
            Use("KHR_materials_specular");
        }
        g.materials.push_back(std::move(out));
        const int index = static_cast<int>(g.materials.size()) - 1;
        materialIndex[&m] = index;
        return index;
    }

    // Held by reference, and the maps below are keyed by addresses of its resources, so the model
    // must outlive the Builder and stay unchanged while it works.
    const Model& model;
    tinygltf::Model g;
    std::map<const Mesh*, Accessors> meshAccessors;
    std::map<const Material*, int> materialIndex;
    std::map<const Texture*, int> textureIndex;
};

// Always returns false, so a bool function can report and leave in one statement.
bool Fail(const std::string& what, const std::string& why, std::string* error) {
    const std::string line = "Model " + what + " cannot be written: " + why;
    Log::Error(line);
    if (error) *error = line;
    return false;
}

}  // namespace

// An empty vector means failure, with the reason logged and stored in error. Text output is
// pretty-printed; binary is not.
std::vector<std::uint8_t> ModelWriter::ToBytes(const Model& model, bool binary, std::string* error) {
    try {
        tinygltf::Model g = Builder(model).Build();
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        if (!writer.WriteGltfSceneToStream(&g, out, !binary, binary)) {
            Fail(model.name, "the glTF library refused it", error);
            return {};
        }
        const std::string s = out.str();
        return std::vector<std::uint8_t>(s.begin(), s.end());
    } catch (const std::exception& e) {
        Fail(model.name, e.what(), error);
        return {};
    }
}

bool ModelWriter::Write(const Model& model, const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    // The comparison is case-sensitive, and any extension other than .glb selects text.
    const bool binary = fs::path(path).extension() == ".glb";
    std::string why;
    const std::vector<std::uint8_t> bytes = ToBytes(model, binary, &why);
    if (bytes.empty()) {
        // ToBytes has already logged this, so the reason is only passed on; calling Fail here
        // would log it twice.
        if (error) *error = why;
        return false;
    }
    // Written aside and renamed over, so a failed write never leaves half a model where a good one was.
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, since Windows may refuse to
        // move an open file. A failed open also shows up in the check below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that an error such as a full disk is seen by the check
        // and not lost in the destructor.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return Fail(path, "the file cannot be written", error);
        }
    }
    std::error_code ec;
    // The temporary file sits beside the target, so the rename stays within one folder. With an
    // error code it reports failure instead of throwing, which matters because nothing here
    // catches.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return Fail(path, "the file cannot be replaced (" + ec.message() + ")", error);
    }
    return true;
}

}  // namespace engine
