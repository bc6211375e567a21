/*
 * Assembles the demo valley in the current world and hands back pointers to its main parts. Build
 * sets the light and ground first, then stands the props at heights taken from EngineDemoLand,
 * then creates the map texture that the map camera draws into and the overlay shows. The main
 * camera comes last with its list of viewpoints, whose caption is the text the overlay returns.
 * Register wraps the same Build for the scene manager.
 */
#include "content/enginedemo/EngineDemoScene.h"

#include <string>

#include "content/enginedemo/EngineDemoArt.h"
#include "content/enginedemo/EngineDemoLand.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"

namespace content {

using namespace engine;

namespace {
constexpr int TILE_RESOLUTION = 257;
constexpr int TREES_PER_TILE = 2500;
const Vec4 SKY{0.55f, 0.70f, 0.86f, 1};

Vec3 OnGround(float x, float z, float above = 0) { return {x, EngineDemoLand::Height(x, z) + above, z}; }

// Four linked tiles meeting under the meadow, so the valley runs on past the first one in every view.
std::vector<Terrain*> BuildGround() {
    constexpr float S = EngineDemoLand::TILE_SIZE;
    std::vector<Terrain*> tiles;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // The corners are 600 m either side of each other around MEADOW: column 0 starts at x
            // = -300 and column 1 at 300, and rows do the same in z. The four tiles therefore
            // cover -300 to 900 both ways.
            const Vec3 corner{EngineDemoLand::MEADOW.x + (col - 1) * S, 0, EngineDemoLand::MEADOW.z + (row - 1) * S};
            auto data = EngineDemoLand::TileData(corner, S, TILE_RESOLUTION, TREES_PER_TILE,
                                                 static_cast<std::uint32_t>(row * 2 + col + 1));
            GameObject* go = Terrain::CreateTerrainGameObject(data, "Ground_" + std::to_string(row) + "_" + std::to_string(col));
            go->transform().SetPosition(corner);
            Terrain* t = go->GetComponent<Terrain>();
            t->heightmapPixelError = 6;
            t->basemapDistance = 260;
            // Trees end at 1100, shortly before the fog reaches its end distance of 1150 set in
            // Sun, so the last ones disappear when nearly fogged out.
            t->treeDistance = 1100;
            t->treeBillboardDistance = 70;
            t->treeCrossFadeLength = 10;
            tiles.push_back(t);
        }
    // Tiles are stored as row * 2 + col, and the arguments run left (-x), top (+z), right (+x),
    // bottom (-z). Tile 0 thus has tile 2 above it and tile 1 to its right, and each link has to
    // be matched from the other side.
    tiles[0]->SetNeighbors(nullptr, tiles[2], tiles[1], nullptr);
    tiles[1]->SetNeighbors(tiles[0], tiles[3], nullptr, nullptr);
    tiles[2]->SetNeighbors(nullptr, nullptr, tiles[3], tiles[0]);
    tiles[3]->SetNeighbors(tiles[2], nullptr, nullptr, tiles[1]);
    return tiles;
}

Light* Sun() {
    GameObject* go = GameObject::Create("Sun");
    // Late afternoon from the south-west: long shadows that fall away from the first views.
    go->transform().SetRotation(Math::Euler(38, 55, 0));
    auto* sun = go->AddComponent<Light>(Light::Type::Directional);
    sun->color = {1.0f, 0.93f, 0.82f, 1};
    sun->intensity = 1.1f;
    sun->shadows = true;
    // These settings are static, not part of the light, so they apply beyond this object and stay
    // until something else sets them.
    RenderSettings::ambientLight = {0.36f, 0.40f, 0.46f, 1};
    RenderSettings::skyColor = {0.33f, 0.53f, 0.80f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = SKY;
    RenderSettings::fogStartDistance = 450;
    RenderSettings::fogEndDistance = 1150;
    return sun;
}

// The map: a camera straight above the valley drawing into a texture, shown in the top right corner.
Camera* MapCamera(std::shared_ptr<Texture> target) {
    GameObject* go = GameObject::Create("Map Camera");
    // The 40 m shift in z moves the picture's centre from the meadow towards the portal. From y =
    // 400 the clip planes span heights 390 down to -200, which takes in the whole 0 to 120 range
    // of the tiles.
    go->transform().SetPosition(EngineDemoLand::MEADOW + Vec3(0, 400, 40));
    go->transform().SetRotation(Math::Euler(90, 0, 0));
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 260;
    cam->nearClipPlane = 10;
    cam->farClipPlane = 600;
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = SKY;
    cam->targetTexture = std::move(target);
    return cam;
}

Text* Overlay(std::shared_ptr<Texture> map) {
    GameObject* canvas = UiFactory::CreateCanvas("Demo Overlay");
    Image* frame = UiFactory::CreateImage("Map Frame", canvas, UiSprites::RoundedRect(8, {0.10f, 0.12f, 0.16f, 0.9f}));
    frame->type = Image::Type::Sliced;
    frame->raycastTarget = false;
    RectTransform& fr = frame->rectTransform();
    fr.SetAnchors({1, 1}, {1, 1});
    fr.SetPivot({1, 1});
    fr.SetSizeDelta({252, 278});
    fr.SetAnchoredPosition({-16, -16});
    // Measured about its centre, the 236 picture at height 126 spans 8 to 244 in the 278 frame.
    // That leaves 8 at the sides and bottom and 34 on top for the label.
    RectTransform* pic = UiFactory::CreateRect("Map", &frame->gameObject(), {0.5f, 0.0f}, {0, 126}, {236, 236});
    auto* raw = pic->gameObject().AddComponent<RawImage>();
    raw->texture = std::move(map);
    raw->raycastTarget = false;
    Text* label = UiFactory::CreateText("Map Label", &frame->gameObject(), "Map (orthographic camera)", 16,
                                        TextAnchor::MiddleCenter, {0.9f, 0.92f, 0.96f, 1});
    label->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    label->rectTransform().SetSizeDelta({240, 24});
    label->rectTransform().SetAnchoredPosition({0, -16});
    Text* caption = UiFactory::CreateText("Caption", canvas, "EngineDemo", 20, TextAnchor::MiddleLeft, {1, 1, 1, 1});
    caption->rectTransform().SetAnchors({0, 0}, {0, 0});
    caption->rectTransform().SetPivot({0, 0});
    caption->rectTransform().SetSizeDelta({900, 30});
    caption->rectTransform().SetAnchoredPosition({16, 12});
    return caption;
}
}  // namespace

EngineDemoScene::Handles EngineDemoScene::Build() {
    Handles h;
    h.sun = Sun();
    h.tiles = BuildGround();

    GameObject* props = GameObject::Create("Props");
    const Vec3 portal = OnGround(EngineDemoLand::PORTAL.x, EngineDemoLand::PORTAL.z);
    // The hill's vertices already hold world coordinates, so it stays unplaced; moving it or Props
    // would pull it off the terrain. It takes its rail level from the same Height at PORTAL as the
    // tunnel placed below.
    EngineDemoLand::TunnelHill(props);
    GameObject* tunnel = EngineDemoArt::TunnelPortal(props, EngineDemoLand::BORE_DEPTH);
    tunnel->transform().SetPosition(portal);
    for (Light* l : tunnel->GetComponentsInChildren<Light>()) h.spots.push_back(l);
    // The track starts 160 m in front of the portal, so 40 m of its 200 lie inside, 4 m more than
    // the bore's depth. It runs level at the portal's height.
    EngineDemoArt::StraightTrack(props, 200)->transform().SetPosition(portal - Vec3(0, 0, 160));

    GameObject* mill = EngineDemoArt::Windmill(props, 9);
    // Both buildings stand where Height is exactly 6, so the mill's base goes to 5.7 and the
    // cottage's to 5.8, a little into the ground.
    mill->transform().SetPosition(OnGround(276, 322, -0.3f));
    mill->transform().SetRotation(Math::Euler(0, 12, 0));
    h.windmill = mill->GetComponent<Animation>();
    GameObject* cottage = EngineDemoArt::Cottage(props, true);
    cottage->transform().SetPosition(OnGround(326, 304, -0.2f));
    cottage->transform().SetRotation(Math::Euler(0, -18, 0));
    h.steam = cottage->GetComponentInChildren<ParticleSystem>();

    h.map = Texture::RenderTarget(MAP_PIXELS, MAP_PIXELS);
    h.map->name = "Map";
    h.mapCamera = MapCamera(h.map);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    h.camera = cam->AddComponent<Camera>();
    h.camera->fieldOfView = 55;
    h.camera->nearClipPlane = 0.3f;
    // Just beyond the fog's end at 1150, so the far plane cuts only what the fog already covers.
    h.camera->farClipPlane = 1200;
    h.views = cam->AddComponent<EngineDemoViews>();
    // The order here is the numbering that RINGLINE_DEMO_VIEW uses, 0 to 5. Eye and target heights
    // are each measured from the ground under their own point. The list and the caption must be
    // set before the component's Start shows the first view.
    h.views->views = {
        {"the valley: windmill, steam, tunnel, trees near and far", OnGround(300, 196, 20), OnGround(300, 360, 4)},
        {"trees near (meshes) and far (billboards)", OnGround(244, 176, 2.2f), OnGround(150, 340, 10)},
        {"the spot-lit tunnel mouth", OnGround(309, 404, 2.5f), OnGround(300, 431, 3.5f)},
        {"the windmill turning, steam from the chimney", OnGround(300, 246, 5), OnGround(300, 314, 9)},
        {"shadows on the ground", OnGround(322, 360, 11), OnGround(296, 310, 0)},
        {"high above: terrain detail near and far", OnGround(300, -80, 260), OnGround(300, 420, 0)},
    };
    h.views->caption = Overlay(h.map);
    return h;
}

void EngineDemoScene::Register(int buildIndex) {
    // The handles are dropped here; they serve callers that use Build directly.
    SceneManager::RegisterScene(SCENE_NAME, buildIndex, [] { Build(); });
}

}  // namespace content
