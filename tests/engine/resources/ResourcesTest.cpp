#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

struct Material {
    std::string name;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::ClearForTests();
        root = std::filesystem::temp_directory_path() / ("ringline-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Missions/LS08");
        std::ofstream(root / "Missions/LS08/0.txt") << "line1\nline2";
        std::ofstream(root / "PlatformConfig.bytes", std::ios::binary) << std::string("\0\1\2", 3);
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::ClearForTests();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    World world;
    LogCapture log;
};

TEST_F(ResourcesTest, TextAndBytesByPathWithExtensions) {
    EXPECT_EQ(Resources::LoadText("Missions/LS08/0").value_or("?"), "line1\nline2");
    auto bytes = Resources::LoadBytes("PlatformConfig");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u);
    EXPECT_FALSE(Resources::LoadText("Missions/LS08/99"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefused) {
    std::ofstream(root.parent_path() / "outside.txt") << "secret";
    EXPECT_FALSE(Resources::LoadText("../outside"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    std::filesystem::remove(root.parent_path() / "outside.txt");
}

TEST_F(ResourcesTest, TemplatesByPath) {
    Resources::RegisterTemplate("Convoy/CONVOY_TEST", [] { return GameObject::Create("CONVOY_TEST"); });
    const ObjectTemplate* t = Resources::LoadTemplate("Convoy/CONVOY_TEST");
    ASSERT_NE(t, nullptr);
    GameObject* go = Object::Instantiate(*t, {0, 0, 0}, Math::Identity());
    EXPECT_EQ(go->name, "CONVOY_TEST");
    EXPECT_EQ(Resources::LoadTemplate("Convoy/NOPE"), nullptr);
}

TEST_F(ResourcesTest, CachedResourcesAreReleasedWhenUnusedAndCollectionIsObservable) {
    int made = 0;
    Resources::RegisterLoader<Material>([&](std::string_view p) {
        ++made;
        return std::make_shared<Material>(Material{std::string(p)});
    });
    auto a = Resources::Load<Material>("stabilizer");
    auto b = Resources::Load<Material>("stabilizer");
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    auto other = Resources::Load<Material>("other");
    other.reset();
    EXPECT_EQ(Resources::UnloadUnused(), 1);  // only "other" was unused
    EXPECT_EQ(Resources::CachedCount(), 1u);
    a.reset();
    b.reset();
    EXPECT_EQ(Resources::UnloadUnused(), 1);
    EXPECT_EQ(Resources::CachedCount(), 0u);

    int hooks = 0;
    auto h = Resources::garbageCollected().Add([&] { ++hooks; });
    Resources::CollectGarbage();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(Resources::garbageCollections(), 1);
    Resources::garbageCollected().Remove(h);
}

}  // namespace
}  // namespace engine::test
