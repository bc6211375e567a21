#include <gtest/gtest.h>

#include <fstream>

#include "GltfText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/model/ModelLoader.h"
#include "engine/model/ModelWriter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TempFolder.h"

namespace engine::test {
namespace {

using nlohmann::json;

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(ModelLoaderTest, GltfAxesBecomeEngineAxesWithFrontsStillFacingForward) {
    const std::optional<Model> model = ModelLoader::Read(Bytes(TriangleGltf()), "triangle.gltf");
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0];
    EXPECT_EQ(mesh.name, "TriMesh");
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // glTF's right is -X: mirrored into the engine's +X right.
    ExpectNear(mesh.vertices[0], {0, 0, 0}, "v0");
    ExpectNear(mesh.vertices[1], {-1, 0, 0}, "v1");
    ExpectNear(mesh.vertices[2], {0, 1, 0}, "v2");
    // The face looked along glTF's +Z (the model's front); it still looks forward, along the engine's +Z.
    ExpectNear(glm::normalize(Mesh::FaceNormal(mesh.vertices[mesh.indices[0]], mesh.vertices[mesh.indices[1]],
                                               mesh.vertices[mesh.indices[2]])),
               {0, 0, 1}, "face normal");
    ASSERT_EQ(mesh.colors.size(), 3u);
    EXPECT_EQ(mesh.colors[0], Vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh.colors[1], Vec4(0, 1, 0, 1));
    EXPECT_EQ(mesh.colors[2], Vec4(0, 0, 1, 1));

    ASSERT_EQ(model->nodes.size(), 1u);
    const ModelNode& node = model->nodes[0];
    ExpectNear(node.position, {-1, 2, 3}, "position");
    // Turned towards glTF's +X, its left: here the left is -X.
    ExpectNear(node.rotation * Vec3(0, 0, 1), {-1, 0, 0}, "front after the turn");

    ASSERT_EQ(model->materials.size(), 1u);
    const Material& m = *model->materials[0];
    EXPECT_EQ(m.name, "Leaf");
    EXPECT_NEAR(glm::length(m.color - Vec4(0.5f, 0.6f, 0.7f, 0.8f)), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.alphaCutoff, 0.4f);
    EXPECT_FALSE(m.transparent());
    ExpectNear(m.emission, {0.1f, 0.2f, 0.3f}, "emission");
    EXPECT_FLOAT_EQ(m.smoothness, 0.75f);
}

TEST(ModelLoaderTest, AlphaModesMapToCutOutBlendAndOpaque) {
    struct Case {
        const char* mode;
        float cutoff;
        bool transparent;
        float alpha;
    };
    const Case cases[] = {{"MASK", 0.4f, false, 0.8f}, {"BLEND", 0.0f, true, 0.8f}, {"OPAQUE", 0.0f, false, 1.0f}};
    for (const Case& c : cases) {
        json j = TriangleGltf();
        j["materials"][0]["alphaMode"] = c.mode;
        const std::optional<Model> model = ModelLoader::Read(Bytes(j), "t.gltf");
        ASSERT_TRUE(model.has_value()) << c.mode;
        const Material& m = *model->materials[0];
        EXPECT_FLOAT_EQ(m.alphaCutoff, c.cutoff) << c.mode;
        EXPECT_EQ(m.transparent(), c.transparent) << c.mode;
        EXPECT_FLOAT_EQ(m.color.w, c.alpha) << c.mode;
    }
}

TEST(ModelLoaderTest, DamagedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        void (*damage)(json&);
        const char* reason;
    };
    const Case cases[] = {
        {"index past the vertices",
         [](json& j) {
             j["accessors"][0]["count"] = 2;
             j["accessors"][1]["count"] = 2;
         },
         "index 2 points past the 2 vertices of its mesh"},
        {"accessor past its view", [](json& j) { j["accessors"][2]["count"] = 4; },
         "accessor 2 (indices) reaches past the end of its buffer view"},
        {"huge count", [](json& j) { j["accessors"][0]["count"] = 1000000000; }, "more than 4194304"},
        {"missing buffer view", [](json& j) { j["accessors"][0]["bufferView"] = 7; },
         "uses buffer view 7, which does not exist"},
        {"view past the buffer", [](json& j) { j["bufferViews"][0]["byteLength"] = 1000; },
         "buffer view 0 reaches past the end of its buffer"},
        {"view offset past the buffer", [](json& j) { j["bufferViews"][1]["byteOffset"] = 1ull << 40; },
         "buffer view 1 reaches past the end of its buffer"},
        {"stride shorter than an element", [](json& j) { j["bufferViews"][0]["byteStride"] = 4; },
         "has a byte stride of 4"},
        {"missing mesh", [](json& j) { j["nodes"][0]["mesh"] = 5; }, "node 0 uses mesh 5, which does not exist"},
        {"missing material", [](json& j) { j["meshes"][0]["primitives"][0]["material"] = 3; },
         "uses material 3, which does not exist"},
        {"own child", [](json& j) { j["nodes"][0]["children"] = {0}; }, "node 0 has more than one parent"},
        {"loop",
         [](json& j) {
             j["nodes"].push_back({{"children", {2}}});
             j["nodes"].push_back({{"children", {1}}});
         },
         "the node tree loops"},
        {"missing scene node", [](json& j) { j["scenes"][0]["nodes"] = {9}; }, "lists node 9, which does not exist"},
        {"lines", [](json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangle lists"},
        {"positions of the wrong type", [](json& j) { j["accessors"][0]["type"] = "VEC2"; }, "has the wrong type"},
        {"unknown alpha mode", [](json& j) { j["materials"][0]["alphaMode"] = "GLOW"; }, "unknown alpha mode GLOW"},
        {"required extension", [](json& j) { j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; },
         "needs the extension KHR_draco_mesh_compression"},
        {"infinite placement", [](json& j) { j["nodes"][0]["translation"] = {1e39, 0, 0}; },
         "node 0 has a broken placement"},
        {"texture that is not a picture",
         [](json& j) {
             j["images"] = {{{"bufferView", 0}, {"mimeType", "image/png"}}};
             j["textures"] = {{{"source", 0}}};
             j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         "image 0 is not a picture"},
        {"a named file", [](json& j) { j["buffers"][0]["uri"] = "triangle.bin"; },
         "a model read from memory may not name other files"},
    };
    for (const Case& c : cases) {
        json j = TriangleGltf();
        c.damage(j);
        LogCapture log;
        std::string error;
        EXPECT_FALSE(ModelLoader::Read(Bytes(j), "damaged.gltf", &error).has_value()) << c.what;
        EXPECT_NE(error.find("Model damaged.gltf is refused: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, error)) << c.what;
    }
}

TEST(ModelLoaderTest, BrokenContainersAreRefused) {
    const std::optional<Model> source = ModelLoader::Read(Bytes(TriangleGltf()), "t.gltf");
    ASSERT_TRUE(source.has_value());
    const std::vector<std::uint8_t> glb = ModelWriter::ToBytes(*source, true);
    ASSERT_GT(glb.size(), 100u);
    ASSERT_TRUE(ModelLoader::Read(glb, "whole.glb").has_value());

    std::vector<std::vector<std::uint8_t>> broken;
    for (std::size_t keep : {std::size_t(4), std::size_t(12), std::size_t(20), glb.size() / 2, glb.size() - 1})
        broken.emplace_back(glb.begin(), glb.begin() + static_cast<long>(keep));
    // A header that claims far more than there is.
    std::vector<std::uint8_t> liar = glb;
    liar[8] = liar[9] = liar[10] = 0xff;
    broken.push_back(liar);
    // A chunk length past the end.
    std::vector<std::uint8_t> chunk = glb;
    chunk[12] = chunk[13] = chunk[14] = 0x7f;
    broken.push_back(chunk);
    broken.push_back({});
    broken.push_back(Bytes(std::string("{ \"asset\": {\"version\": \"2.0\"}, \"nodes\": [ {")));
    broken.push_back(Bytes(std::string("not a model at all")));
    std::vector<std::uint8_t> noise(4096);
    std::uint32_t x = 12345;
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    noise[0] = 'g', noise[1] = 'l', noise[2] = 'T', noise[3] = 'F';
    broken.push_back(noise);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        std::string error;
        EXPECT_FALSE(ModelLoader::Read(broken[i], "broken.glb", &error).has_value()) << "case " << i;
        EXPECT_NE(error.find("Model broken.glb is refused: "), std::string::npos) << "case " << i << ": " << error;
    }
}

TEST(ModelLoaderTest, FilesNamedByAModelMustLieInItsFolder) {
    TempFolder temp("ringline-model");
    std::filesystem::create_directories(temp / "models");
    json j = TriangleGltf();
    auto write = [](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    // The triangle's buffer as a file beside the model, and once more outside its folder.
    std::vector<std::uint8_t> buffer;
    Append<float>(buffer, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    Append<std::uint8_t>(buffer, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
    Append<std::uint16_t>(buffer, {0, 1, 2, 0});
    const std::string raw(buffer.begin(), buffer.end());
    write(temp / "models" / "tri.bin", raw);
    write(temp / "secret.bin", raw);

    j["buffers"][0]["uri"] = "tri.bin";
    write(temp / "models" / "inside.gltf", j.dump());
    EXPECT_TRUE(ModelLoader::Load((temp / "models" / "inside.gltf").string()).has_value());

    // Up and out of the folder, or through a link that leads out of it.
    std::filesystem::create_symlink(temp / "secret.bin", temp / "models" / "link.bin");
    for (const std::string& uri : {std::string("../secret.bin"), std::string("link.bin")}) {
        j["buffers"][0]["uri"] = uri;
        write(temp / "models" / "outside.gltf", j.dump());
        std::string error;
        EXPECT_FALSE(ModelLoader::Load((temp / "models" / "outside.gltf").string(), &error).has_value()) << uri;
        EXPECT_NE(error.find("it names a file outside its folder"), std::string::npos) << uri << ": " << error;
    }
    // An absolute name is read as one below the folder, where there is no such file.
    j["buffers"][0]["uri"] = (temp / "secret.bin").string();
    write(temp / "models" / "outside.gltf", j.dump());
    EXPECT_FALSE(ModelLoader::Load((temp / "models" / "outside.gltf").string()).has_value());

    std::string error;
    EXPECT_FALSE(ModelLoader::Load((temp / "models" / "missing.glb").string(), &error).has_value());
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
