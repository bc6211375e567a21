#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/menus/UIBitmapFont.h"
#include "services/ui/VaroMenuItemButton.h"
#include "services/ui/VaroMenuItemCatalogue.h"

namespace ringline {
namespace {

using engine::GameObject;
constexpr std::string_view KEY = VaroMenuItemButton::LAST_SELECTED_KEY;

class VaroMenuItemButtonTest : public ::testing::Test {
  protected:
    VaroMenuItemButtonTest() {
        engine::Prefs::Open(PrefsFile());
        VaroMenuItemButton::onMenuItemSelected.Clear();
        handler = VaroMenuItemButton::onMenuItemSelected.Add(
            [this](const std::string& id) { heard.push_back(id); });
    }
    ~VaroMenuItemButtonTest() override {
        VaroMenuItemButton::onMenuItemSelected.Clear();
        engine::Prefs::Close();
    }

    std::filesystem::path PrefsFile() const { return folder / "prefs.dat"; }
    // What a restarted game would read from disk.
    std::string StoredOnDisk() const {
        engine::PreferenceStore fresh(PrefsFile());
        return fresh.GetString(KEY, "absent");
    }

    // An item with a plain-text title, a plain-text description and a highlight, as a list template has.
    VaroMenuItemButton* MakeItem(const std::string& id, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(id, parent);
        go->AddComponent<engine::RectTransform>();
        auto* item = go->AddComponent<VaroMenuItemButton>();
        auto holder = [&](const char* name) {
            GameObject* h = GameObject::Create(name, go);
            h->AddComponent<engine::RectTransform>();
            return h;
        };
        GameObject* title = holder("Title");
        title->AddComponent<engine::Text>();
        GameObject* description = holder("Description");
        description->AddComponent<engine::Text>();
        item->ItemTitle = title;
        item->ItemDescription = description;
        item->ItemSelectedImage = holder("Selected");
        return item;
    }
    static std::string TitleOf(const VaroMenuItemButton& item) {
        return item.ItemTitle->GetComponent<engine::Text>()->text;
    }
    static bool Highlighted(const VaroMenuItemButton& item) { return item.ItemSelectedImage->activeSelf(); }
    std::vector<VaroMenuItemButton*> MakeList() {
        std::vector<VaroMenuItemButton*> items;
        for (const auto& entry : VaroMenuItemCatalogue::Entries()) items.push_back(MakeItem(entry.id));
        return items;
    }
    static std::string Id(std::size_t i) { return VaroMenuItemCatalogue::Entries().at(i).id; }

    engine::test::TempFolder temp{"ringline-items"};
    std::filesystem::path folder = temp.Path();
    engine::World world;
    engine::EventHandle handler;
    std::vector<std::string> heard;
};

TEST_F(VaroMenuItemButtonTest, FirstFrameFillsLabelsFromTheCatalogue) {
    ASSERT_GE(VaroMenuItemCatalogue::Entries().size(), 3u);
    auto items = MakeList();
    items[1]->ItemDescription->SetActive(false);
    world.Step(0.02f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const VaroMenuItem& entry = VaroMenuItemCatalogue::Entries()[i];
        EXPECT_EQ(TitleOf(*items[i]), entry.title);
        EXPECT_EQ(items[i]->ItemDescription->GetComponent<engine::Text>()->text, entry.description);
        EXPECT_TRUE(items[i]->ItemDescription->activeSelf());
    }
    // Ids are matched exactly.
    EXPECT_EQ(VaroMenuItemCatalogue::Find(Id(0)), &VaroMenuItemCatalogue::Entries()[0]);
    std::string lower = Id(0);
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(VaroMenuItemCatalogue::Find(lower), nullptr);
}

TEST_F(VaroMenuItemButtonTest, UnknownItemShowsNoticeWithoutDescriptionOrHighlight) {
    VaroMenuItemButton* item = MakeItem("NOT_IN_CATALOGUE");
    ASSERT_TRUE(Highlighted(*item));
    world.Step(0.02f);
    EXPECT_EQ(TitleOf(*item), "Item not found\nNOT_IN_CATALOGUE");
    EXPECT_FALSE(item->ItemDescription->activeSelf());
    EXPECT_FALSE(Highlighted(*item));
    EXPECT_FALSE(item->selected());
}

TEST_F(VaroMenuItemButtonTest, RestoreWithoutMatchingSelection) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
    };
    for (Case c : {Case{nullptr}, Case{"SOMETHING_ELSE"}, Case{"fuel_can"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        engine::World local;
        engine::Prefs::DeleteAll();
        if (c.stored) engine::Prefs::SetString(KEY, c.stored);
        heard.clear();
        auto items = MakeList();
        local.RunFrames(2, 0.02f);
        for (auto* item : items) {
            EXPECT_FALSE(item->selected());
            EXPECT_FALSE(Highlighted(*item));
        }
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(engine::Prefs::HasKey(KEY), c.stored != nullptr);
        if (c.stored) {
            EXPECT_EQ(engine::Prefs::GetString(KEY), c.stored);
        }
    }
}

TEST_F(VaroMenuItemButtonTest, StoredItemIsSelectedAndAnnouncedOnce) {
    engine::Prefs::SetString(KEY, Id(2));
    auto items = MakeList();
    items[0]->_selected = true;  // a stale state from the template: the stored choice wins
    world.Step(0.02f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->selected(), i == 2) << i;
        EXPECT_EQ(Highlighted(*items[i]), i == 2) << i;
    }
    EXPECT_EQ(heard, std::vector<std::string>{Id(2)});
    world.RunFrames(3, 0.02f);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(VaroMenuItemButtonTest, HostPreselectionIsStoredAtOnceAndAnnouncedTwice) {
    engine::Prefs::SetString(KEY, Id(2));  // an earlier run's choice
    engine::Prefs::Save();
    auto items = MakeList();
    items[0]->set_selected(true);
    EXPECT_EQ(engine::Prefs::GetString(KEY), Id(0));
    EXPECT_EQ(StoredOnDisk(), Id(0));  // flushed, not only in memory
    EXPECT_EQ(heard, std::vector<std::string>{Id(0)});

    world.Step(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{Id(0), Id(0)}));
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->selected(), i == 0) << i;
    EXPECT_TRUE(Highlighted(*items[0]));
}

TEST_F(VaroMenuItemButtonTest, PreselectedItemKeepsSelectionWhenNothingIsStored) {
    auto items = MakeList();
    items[1]->_selected = true;
    world.Step(0.02f);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->selected(), i == 1) << i;
    EXPECT_TRUE(Highlighted(*items[1]));
    EXPECT_EQ(heard, std::vector<std::string>{Id(1)});
    EXPECT_EQ(StoredOnDisk(), Id(1));
}

TEST_F(VaroMenuItemButtonTest, SelectingDeselectsOtherActiveItemsWithOtherNames) {
    auto items = MakeList();
    world.Step(0.02f);
    VaroMenuItemButton* twin = MakeItem(Id(0));  // same name as items[0]
    VaroMenuItemButton* hidden = MakeItem(Id(3));
    world.Step(0.02f);
    items[0]->SetSelected(true);
    twin->SetSelected(true);
    EXPECT_TRUE(items[0]->selected());
    EXPECT_TRUE(twin->selected());

    hidden->SetSelected(true);
    hidden->gameObject().SetActive(false);
    heard.clear();
    items[1]->SetSelected(true);
    EXPECT_FALSE(items[0]->selected());
    EXPECT_FALSE(Highlighted(*items[0]));
    EXPECT_FALSE(twin->selected());
    EXPECT_TRUE(hidden->selected());  // inactive: not found by the search
    EXPECT_TRUE(Highlighted(*items[1]));
    // Deselections write nothing and are not announced.
    EXPECT_EQ(heard, std::vector<std::string>{Id(1)});
    EXPECT_EQ(StoredOnDisk(), Id(1));

    heard.clear();
    items[1]->SetSelected(false);
    EXPECT_FALSE(Highlighted(*items[1]));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(StoredOnDisk(), Id(1));
}

TEST_F(VaroMenuItemButtonTest, PressingFollowsTheReselectionSetting) {
    auto items = MakeList();
    // The layout binds each item's button to its click handler.
    auto* button = items[0]->gameObject().AddComponent<engine::Button>();
    button->onClick.AddBinding(engine::OperationBinding::ToComponent(items[0], "OnButtonPressed"));
    world.Step(0.02f);

    button->Press();
    EXPECT_TRUE(items[0]->selected());
    EXPECT_EQ(heard, std::vector<std::string>{Id(0)});
    button->Press();
    EXPECT_EQ(heard.size(), 1u);  // already selected: nothing happens

    items[0]->allowReselection = true;
    items[1]->SetSelected(true);
    items[0]->SetSelected(true);
    heard.clear();
    engine::Prefs::SetString(KEY, "CHANGED");
    button->Press();
    EXPECT_EQ(heard, std::vector<std::string>{Id(0)});
    EXPECT_EQ(engine::Prefs::GetString(KEY), Id(0));
    EXPECT_FALSE(items[1]->selected());
}

TEST_F(VaroMenuItemButtonTest, LabelGoesToTheFirstDisplayOfItsHolder) {
    VaroMenuItemButton* item = MakeItem(Id(0));
    // Title holder with both kinds: the plain text wins and the bitmap text is left alone.
    auto* bitmapTitle = item->ItemTitle->AddComponent<UIBitmapFont>();
    bitmapTitle->SetText("untouched");
    // Description holder with only a bitmap-font text.
    GameObject* description = GameObject::Create("BitmapDescription", &item->gameObject());
    description->AddComponent<engine::RectTransform>();
    auto* bitmapDescription = description->AddComponent<UIBitmapFont>();
    item->ItemDescription = description;
    item->ItemSelectedImage = nullptr;  // any holder may be absent
    world.Step(0.02f);

    EXPECT_EQ(TitleOf(*item), VaroMenuItemCatalogue::Entries()[0].title);
    EXPECT_EQ(bitmapTitle->text(), "untouched");
    EXPECT_EQ(bitmapDescription->text(), VaroMenuItemCatalogue::Entries()[0].description);
    EXPECT_GT(description->transform().childCount(), 0);
    item->SetSelected(true);
    EXPECT_TRUE(item->selected());
}

TEST_F(VaroMenuItemButtonTest, RichTextIsTheThirdLabelDisplay) {
    // Rich text only: it takes the label. Bitmap text beside it: the bitmap text wins.
    VaroMenuItemButton* rich = MakeItem(Id(2));
    engine::Object::DestroyImmediate(rich->ItemTitle->GetComponent<engine::Text>());
    auto* richTitle = rich->ItemTitle->AddComponent<engine::RichText>();
    GameObject* description = rich->ItemDescription.get();
    engine::Object::DestroyImmediate(description->GetComponent<engine::Text>());
    auto* bitmapDescription = description->AddComponent<UIBitmapFont>();
    auto* richDescription = description->AddComponent<engine::RichText>();
    richDescription->text = "untouched";
    // An item with no catalogue entry shows the notice in its rich title and hides the description.
    VaroMenuItemButton* unknown = MakeItem("NO_SUCH_ITEM");
    engine::Object::DestroyImmediate(unknown->ItemTitle->GetComponent<engine::Text>());
    auto* unknownTitle = unknown->ItemTitle->AddComponent<engine::RichText>();
    engine::Object::DestroyImmediate(unknown->ItemDescription->GetComponent<engine::Text>());
    unknown->ItemDescription->AddComponent<engine::RichText>();
    world.Step(0.02f);

    EXPECT_EQ(richTitle->text, VaroMenuItemCatalogue::Entries()[2].title);
    EXPECT_EQ(bitmapDescription->text(), VaroMenuItemCatalogue::Entries()[2].description);
    EXPECT_EQ(richDescription->text, "untouched");
    EXPECT_EQ(unknownTitle->text, std::string(VaroMenuItemButton::NOT_FOUND_NOTICE) + "\nNO_SUCH_ITEM");
    EXPECT_FALSE(unknown->ItemDescription->activeSelf());
}

TEST_F(VaroMenuItemButtonTest, HostFillsAClonedTemplateBeforeItStarts) {
    VaroMenuItemButton* templ = MakeItem("Template");
    templ->gameObject().SetActive(false);
    GameObject* content = GameObject::Create("Content");
    GameObject* clone = engine::Object::Instantiate(templ->gameObject());
    clone->name = Id(1);
    clone->transform().SetParent(&content->transform(), false);
    clone->SetActive(true);
    auto* item = clone->GetComponent<VaroMenuItemButton>();
    item->SetSelected(true);
    item->set_selected(true);
    item->UpdateItemText();

    EXPECT_EQ(TitleOf(*item), VaroMenuItemCatalogue::Entries()[1].title);
    EXPECT_EQ(TitleOf(*templ), "");
    EXPECT_TRUE(Highlighted(*item));
    EXPECT_NE(item->ItemSelectedImage.get(), templ->ItemSelectedImage.get());
    world.Step(0.02f);
    EXPECT_TRUE(item->selected());
    EXPECT_EQ(heard, (std::vector<std::string>{Id(1), Id(1), Id(1)}));
}

}  // namespace
}  // namespace ringline
