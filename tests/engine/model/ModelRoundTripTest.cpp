#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/model/ModelLoader.h"
#include "engine/model/ModelWriter.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TempFolder.h"

namespace engine::test {
namespace {

// A small object tree built in code: a coloured body, a turned and scaled lamp with a cut-out texture, a
// glass pane, and a node with no mesh.
class ModelRoundTripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = GameObject::Create("Wagon");
        GameObject* body = GameObject::Create("Body", root);
        body->transform().SetLocalPosition({0.5f, 1.25f, -2});
        auto bodyMesh = MeshFactory::Box({2, 1, 4});
        for (std::size_t i = 0; i < bodyMesh->vertices.size(); ++i)
            bodyMesh->colors.push_back({i % 3 == 0 ? 1.0f : 0.25f, 0.5f, i % 2 ? 0.75f : 0.0f, 1});
        bodyMesh->name = "BodyMesh";
        auto paint = Material::Create({0.8f, 0.2f, 0.1f, 1}, "Paint");
        paint->emission = {2.5f, 1.25f, 0};
        paint->specular = 0.4f;
        paint->smoothness = 0.7f;
        paint->doubleSided = true;
        body->AddComponent<MeshRenderer>(bodyMesh, paint);

        GameObject* lamp = GameObject::Create("Lamp", body);
        lamp->transform().SetLocalPosition({-0.3f, 0.6f, 2.1f});
        lamp->transform().SetLocalRotation(Math::Euler(10, 35, -20));
        lamp->transform().SetLocalScale({0.5f, 0.25f, 2});
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 16; ++i) px.insert(px.end(), {std::uint8_t(i * 16), 40, 200, std::uint8_t(i % 2 ? 255 : 0)});
        auto texture = std::make_shared<Texture>(4, 4, std::move(px));
        texture->name = "Grille";
        texture->wrap = Texture::Wrap::Clamp;
        texture->filter = Texture::Filter::Point;
        auto grille = Material::Create({1, 1, 0.9f, 1}, "Grille");
        grille->shading = Material::Shading::Unlit;
        grille->alphaCutoff = 0.3f;
        grille->texture = texture;
        grille->textureScale = {2, 3};
        grille->textureOffset = {0.5f, 0};
        lamp->AddComponent<MeshRenderer>(MeshFactory::Cylinder(0.2f, 0.5f, 8), grille);

        GameObject* glass = GameObject::Create("Glass", root);
        auto glassMaterial = Material::Create({0.6f, 0.8f, 1.0f, 0.4f}, "Glass");
        glass->AddComponent<MeshRenderer>(MeshFactory::Quad(), glassMaterial);
        GameObject::Create("Coupler", root)->transform().SetLocalPosition({0, 0.4f, 6});
    }

    static void ExpectSameMesh(const Mesh& a, const Mesh& b) {
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        EXPECT_EQ(a.vertices, b.vertices);
        EXPECT_EQ(a.normals, b.normals);
        EXPECT_EQ(a.uv, b.uv);
        EXPECT_EQ(a.colors, b.colors);
        EXPECT_EQ(a.indices, b.indices);
    }

    static void ExpectSameMaterial(const Material& a, const Material& b) {
        EXPECT_EQ(a.name, b.name);
        EXPECT_NEAR(glm::length(a.color - b.color), 0.0f, 1e-6f) << a.name;
        EXPECT_NEAR(glm::length(a.emission - b.emission), 0.0f, 1e-5f) << a.name;
        EXPECT_FLOAT_EQ(a.alphaCutoff, b.alphaCutoff) << a.name;
        EXPECT_EQ(a.transparent(), b.transparent()) << a.name;
        EXPECT_EQ(a.doubleSided, b.doubleSided) << a.name;
        EXPECT_EQ(a.shading, b.shading) << a.name;
        EXPECT_NEAR(a.specular, b.specular, 1e-6f) << a.name;
        EXPECT_NEAR(a.smoothness, b.smoothness, 1e-6f) << a.name;
        EXPECT_EQ(a.textureScale, b.textureScale) << a.name;
        EXPECT_EQ(a.textureOffset, b.textureOffset) << a.name;
        ASSERT_EQ(a.texture == nullptr, b.texture == nullptr) << a.name;
        if (a.texture) {
            EXPECT_EQ(a.texture->width(), b.texture->width());
            EXPECT_EQ(a.texture->pixels(), b.texture->pixels());
            EXPECT_EQ(a.texture->wrap, b.texture->wrap);
            EXPECT_EQ(a.texture->filter, b.texture->filter);
        }
    }

    // Every object of the copy sits where its original does, drawing the same mesh and material.
    void ExpectSameTree(const GameObject& original, const GameObject& copy) {
        EXPECT_EQ(original.name, copy.name);
        const Mat4 a = original.transform().localToWorldMatrix();
        const Mat4 b = copy.transform().localToWorldMatrix();
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::length(a[c] - b[c]), 0.0f, 1e-5f) << original.name;
        const MeshRenderer* ra = original.GetComponent<MeshRenderer>();
        const MeshRenderer* rb = copy.GetComponent<MeshRenderer>();
        ASSERT_EQ(ra == nullptr, rb == nullptr) << original.name;
        if (ra) {
            ExpectSameMesh(*ra->mesh, *rb->mesh);
            ExpectSameMaterial(*ra->material, *rb->material);
        }
        ASSERT_EQ(original.transform().childCount(), copy.transform().childCount()) << original.name;
        for (int i = 0; i < original.transform().childCount(); ++i)
            ExpectSameTree(original.transform().GetChild(i)->gameObject(), copy.transform().GetChild(i)->gameObject());
    }

    World world;
    GameObject* root = nullptr;
};

TEST_F(ModelRoundTripTest, WrittenAndReadBackTheTreeMeshesAndMaterialsAreUnchanged) {
    TempFolder temp("ringline-model");
    for (const char* file : {"wagon.glb", "wagon.gltf"}) {
        const std::string path = (temp / file).string();
        std::string error;
        ASSERT_TRUE(ModelWriter::Write(Model::FromObject(*root), path, &error)) << error;
        const std::optional<Model> model = ModelLoader::Load(path, &error);
        ASSERT_TRUE(model.has_value()) << error;
        EXPECT_EQ(model->name, "wagon");
        ASSERT_EQ(model->roots.size(), 1u);
        GameObject* top = model->Instantiate();
        ASSERT_EQ(top->transform().childCount(), 1);
        ExpectSameTree(*root, top->transform().GetChild(0)->gameObject());
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

TEST_F(ModelRoundTripTest, SharedMeshesStaySharedAndExtraPartsBecomeChildren) {
    GameObject* twin = GameObject::Create("Twin", root);
    MeshRenderer* body = root->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    twin->AddComponent<MeshRenderer>(body->mesh, body->material);
    Model source = Model::FromObject(*root);
    EXPECT_EQ(source.meshes.size(), 3u);
    EXPECT_EQ(source.materials.size(), 3u);
    // Two parts on one node: the second comes back as a child object.
    source.nodes[source.roots[0]].parts.push_back({0, 0});
    source.nodes[source.roots[0]].parts.push_back({1, 1});

    const std::optional<Model> model = ModelLoader::Read(ModelWriter::ToBytes(source, true), "w.glb");
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->meshes.size(), 3u);
    GameObject* wagon = &model->Instantiate()->transform().GetChild(0)->gameObject();
    ASSERT_NE(wagon->GetComponent<MeshRenderer>(), nullptr);
    Transform* extra = wagon->transform().Find("Wagon_1");
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(extra->gameObject().GetComponent<MeshRenderer>(), nullptr);
    const MeshRenderer* a = wagon->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    const MeshRenderer* b = wagon->transform().Find("Twin")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_EQ(a->material, b->material);
}

TEST_F(ModelRoundTripTest, BrokenModelsAreNotWrittenAndAGoodFileIsKept) {
    TempFolder temp("ringline-model");
    const std::string path = (temp / "keep.glb").string();
    ASSERT_TRUE(ModelWriter::Write(Model::FromObject(*root), path));
    const auto before = std::filesystem::file_size(path);

    Model broken = Model::FromObject(*root);
    broken.meshes[0] = std::make_shared<Mesh>(*broken.meshes[0]);
    broken.meshes[0]->indices.push_back(100000);
    broken.meshes[0]->indices.push_back(0);
    broken.meshes[0]->indices.push_back(1);
    std::string error;
    EXPECT_FALSE(ModelWriter::Write(broken, path, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), before);
    EXPECT_TRUE(ModelLoader::Load(path).has_value());

    EXPECT_FALSE(ModelWriter::Write(Model::FromObject(*root), (temp / "no/such/folder/x.glb").string(), &error));
}

}  // namespace
}  // namespace engine::test
