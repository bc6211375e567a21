#include "services/ui/VaroMenuItemButton.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/menus/UIBitmapFont.h"
#include "services/ui/VaroMenuItemCatalogue.h"

namespace ringline {

namespace {

VaroMenuItemButton::LabelLinks LinksOf(const engine::Ref<engine::GameObject>& holder) {
    VaroMenuItemButton::LabelLinks links;
    if (!holder) return links;
    links.text = holder->GetComponent<engine::Text>();
    links.bitmapFont = holder->GetComponent<UIBitmapFont>();
    links.richText = holder->GetComponent<engine::RichText>();
    return links;
}

void WriteLabel(const VaroMenuItemButton::LabelLinks& links, const std::string& value) {
    if (links.text)
        links.text->text = value;
    else if (links.bitmapFont)
        links.bitmapFont->SetText(value);
    else if (links.richText)
        links.richText->text = value;
}

engine::GameObject* DisplayObject(const VaroMenuItemButton::LabelLinks& links) {
    if (links.text) return &links.text->gameObject();
    if (links.bitmapFont) return &links.bitmapFont->gameObject();
    if (links.richText) return &links.richText->gameObject();
    return nullptr;
}

}  // namespace

void VaroMenuItemButton::Start() {
    UpdateComponentLinks();
    UpdateItemText();
    StartCoroutine(CheckSelected());
}

void VaroMenuItemButton::set_selected(bool value) {
    SetSelected(value);
    _selected = value;
}

void VaroMenuItemButton::SetSelected(bool selectedcheck) {
    _selected = selectedcheck;
    if (selectedcheck) {
        const std::string id = name();
        for (VaroMenuItemButton* other : engine::GameObject::FindObjectsOfType<VaroMenuItemButton>())
            if (other->name() != id) other->SetSelected(false);
        engine::Prefs::SetString(LAST_SELECTED_KEY, id);
        engine::Prefs::Save();
        engine::Ref<VaroMenuItemButton> alive(this);
        onMenuItemSelected.Raise(id);
        // A listener may have destroyed this item.
        if (!alive) return;
    }
    if (ItemSelectedImage) ItemSelectedImage->SetActive(selectedcheck);
}

void VaroMenuItemButton::OnButtonPressed() {
    if (!allowReselection && _selected) return;
    SetSelected(true);
}

void VaroMenuItemButton::UpdateComponentLinks() {
    titleLabel = LinksOf(ItemTitle);
    descriptionLabel = LinksOf(ItemDescription);
    linksResolved = true;
}

void VaroMenuItemButton::EnsureLinks() {
    if (!linksResolved) UpdateComponentLinks();
}

void VaroMenuItemButton::UpdateItemText() {
    if (const VaroMenuItem* entry = VaroMenuItemCatalogue::Find(name()))
        SetButtonTexts(*entry);
    else
        SetButtonTextError();
}

void VaroMenuItemButton::SetButtonTexts(const VaroMenuItem& entry) {
    EnsureLinks();
    WriteLabel(titleLabel, entry.title);
    if (engine::GameObject* description = DisplayObject(descriptionLabel)) description->SetActive(true);
    WriteLabel(descriptionLabel, entry.description);
    if (ItemSelectedImage) ItemSelectedImage->SetActive(_selected);
}

void VaroMenuItemButton::SetButtonTextError() {
    EnsureLinks();
    WriteLabel(titleLabel, std::string(NOT_FOUND_NOTICE) + "\n" + name());
    if (engine::GameObject* description = DisplayObject(descriptionLabel)) description->SetActive(false);
    if (ItemSelectedImage) ItemSelectedImage->SetActive(false);
}

engine::Routine VaroMenuItemButton::CheckSelected() {
    co_await engine::WaitForEndOfFrame{};
    const std::string stored = engine::Prefs::GetString(LAST_SELECTED_KEY, std::string(NO_SELECTION));
    if (stored == NO_SELECTION && _selected)
        SetSelected(true);
    else
        SetSelected(stored == name());
}

}  // namespace ringline
