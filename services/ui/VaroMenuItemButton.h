// A selectable list item standing for one catalogue entry, its id being its object's name: selecting it
// deselects the other items, remembers the choice in the preferences and announces it; the last choice
// is restored when a list is shown again. Lists are built by their host (the service test scene).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "services/ui/VaroMenuItem.h"

namespace engine {
class GameObject;
class RichText;
class Text;
}  // namespace engine

namespace ringline {

class UIBitmapFont;

class VaroMenuItemButton : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroMenuItemButton)

  public:
    // Shared by every list of the application.
    static constexpr std::string_view LAST_SELECTED_KEY = "MENU_ITEM_BUTTON_LAST_SELECTED";
    static constexpr std::string_view NO_SELECTION = "NONE";
    static constexpr std::string_view NOT_FOUND_NOTICE = "Item not found";

    // The id of the item that became selected; deselections are not announced.
    static inline engine::Event<const std::string&> onMenuItemSelected;

    // The label displays a holder may carry; a label is written to the first one present.
    struct LabelLinks {
        engine::Ref<engine::Text> text;
        engine::Ref<UIBitmapFont> bitmapFont;
        engine::Ref<engine::RichText> richText;
    };

    VaroMenuItemButton() = default;
    // Settings, holders and selection state; the copy resolves its own label displays.
    VaroMenuItemButton(const VaroMenuItemButton& other)
        : Behaviour(other),
          allowReselection(other.allowReselection),
          ItemTitle(other.ItemTitle),
          ItemDescription(other.ItemDescription),
          ItemSelectedImage(other.ItemSelectedImage),
          _selected(other._selected) {}

    bool allowReselection = false;
    engine::Ref<engine::GameObject> ItemTitle;
    engine::Ref<engine::GameObject> ItemDescription;
    // Active exactly while the item is selected.
    engine::Ref<engine::GameObject> ItemSelectedImage;
    bool _selected = false;
    LabelLinks titleLabel;
    LabelLinks descriptionLabel;

    bool selected() const { return _selected; }
    // The selected property's setter.
    void set_selected(bool value);

    void SetSelected(bool selectedcheck);
    void OnButtonPressed();
    void UpdateComponentLinks();
    void UpdateItemText();
    void SetButtonTexts(const VaroMenuItem& entry);
    void SetButtonTextError();
    // Started once from Start: at the end of that frame, selects the stored item (or keeps a
    // pre-selection when nothing is stored) and deselects the rest.
    engine::Routine CheckSelected();

    void Start() override;

    RINGLINE_OPERATIONS(VaroMenuItemButton, RINGLINE_OP(VaroMenuItemButton, OnButtonPressed))

  private:
    // The label writes made before Start (a host filling a new item) resolve the displays first.
    void EnsureLinks();
    bool linksResolved = false;
};

}  // namespace ringline
