/*
 * Keeps a chosen index into a list of options and shows that option in a caption. Opening builds a
 * blocker and a copy of the template under the root canvas, with one item cloned per option; an
 * item's toggle leads to SelectOption, which sets the value and closes the list. Parts of the
 * template are found again in its copies by paths of child indices. Closing, by choice, blocker or
 * disabling, goes through Hide, which destroys both objects.
 */
#include "engine/ui/widgets/Dropdown.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

#include <algorithm>
#include <optional>

namespace Engine {

namespace {

// Child indices leading from `root` down to `node`; none when `node` is not below `root` (or is it).
std::optional<std::vector<int>> PathFrom(const Transform& root, const Transform& node) {
    std::vector<int> path;
    // Climbing yields the deepest index first: child 0 of the root's child 2 gives {0, 2},
    // reversed to {2, 0}. When node is root the path is empty, and Follow then returns the root
    // itself.
    for (const Transform* t = &node; t != &root; t = t->Parent()) {
        if (t == nullptr) {
            return std::nullopt;
        }
        path.push_back(t->GetSiblingIndex());
    }
    std::ranges::reverse(path);
    return path;
}

Transform* Follow(Transform& root, const std::vector<int>& path) {
    Transform* t = &root;
    for (int index : path) {
        if (index >= t->ChildCount()) {
            return nullptr;
        }
        t = &t->GetChild(index);
    }
    return t;
}

// A missing path, a path that leads nowhere and an absent component all give null, so callers need
// one check.
template <class T> T* ComponentAt(Transform& root, const std::optional<std::vector<int>>& path) {
    Transform* t = path ? Follow(root, *path) : nullptr;
    return t != nullptr ? t->GetGameObject().GetComponent<T>() : nullptr;
}

} // namespace

void Dropdown::SetOptions(std::vector<OptionData> value_) {
    options = std::move(value_);
    // A value of 4 becomes 2 when three options remain; onValueChanged is not raised for this.
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        options.push_back({t, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Compared after clamping: with three options and value 2, setting 7 changes nothing and
    // raises no event.
    if (clamped == value) {
        return;
    }
    value = clamped;
    RefreshShownValue();
    if (notify) {
        // Raised last, so listeners already see the new value and caption.
        onValueChanged.Invoke(value);
    }
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = options.empty() ? nullptr : &options[static_cast<size_t>(value)];
    if (captionText) {
        captionText->SetText(shown != nullptr ? shown->text : "");
    }
    if (captionImage) {
        Sprite* sprite = shown != nullptr ? shown->image.Get() : nullptr;
        captionImage->SetSprite(sprite);
        // An enabled Image without a sprite would draw a plain coloured rectangle, so it is
        // switched off.
        captionImage->SetEnabled(sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (expanded || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    expanded = true;
    if (templateRect) {
        BuildList();
    }
}

void Dropdown::BuildList() {
    GameObject& tmpl = templateRect->GetGameObject();
    auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    auto* itemToggle = tmpl.GetComponentInChildren<Toggle>(true);
    if (itemToggle != nullptr && &itemToggle->GetGameObject() == &tmpl) {
        itemToggle = nullptr; // the item is below the template, not the template itself
    }
    if (canvas == nullptr || itemToggle == nullptr) {
        Log::Warning("dropdown " + GetGameObject().Name() +
                     (canvas == nullptr ? ": not under a canvas" : ": the template has no item toggle"));
        return;
    }
    Transform& root = canvas->RootCanvas().GetTransform();
    // Made before the list moves to the root canvas, so that the list comes to lie over it.
    BuildBlocker(root);

    // The copy starts where the template is, then moves under the root canvas keeping its place and size.
    GameObject& copy = Template::Instantiate(tmpl, tmpl.GetTransform().Parent());
    copy.SetName("Dropdown List");
    list = &copy;
    RectTransform& listRect = RectTransform::Of(copy);
    // Size and position are read before the move, since the anchors would resolve against a
    // different parent afterwards.
    const Rect size = listRect.GetRect();
    const Vector3 position = copy.GetTransform().Position();
    copy.GetTransform().SetParent(&root, true);
    listRect.SetAnchorMin({0.5f, 0.5f});
    listRect.SetAnchorMax({0.5f, 0.5f});
    // With both anchors at one point the size delta is the size itself. The position is restored
    // last because changing anchors and size can shift the rectangle.
    listRect.SetSizeDelta(size.Size());
    copy.GetTransform().SetPosition(position);

    const Transform& itemSource = itemToggle->GetTransform();
    // The path exists because the toggle was found below the template. It must be followed before
    // entries are added to the copy.
    Transform* itemTransform = Follow(copy.GetTransform(), *PathFrom(tmpl.GetTransform(), itemSource));
    GameObject& item = itemTransform->GetGameObject();
    // The copied item stays inactive as the pattern for the entries, each of which is activated
    // once it is filled in.
    item.SetActive(false);
    const auto textPath = itemText ? PathFrom(itemSource, itemText->GetTransform()) : std::nullopt;
    const auto imagePath = itemImage ? PathFrom(itemSource, itemImage->GetTransform()) : std::nullopt;
    RectTransform& itemRect = RectTransform::Of(item);
    const Vector2 start = itemRect.AnchoredPosition();
    const float step = itemRect.GetRect().height;

    Ref<Dropdown> self(this);
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject& entry = Template::Instantiate(item, itemTransform->Parent());
        entry.SetName("Item " + std::to_string(i) + ": " + options[i].text);
        // Entries run downwards: with a step of 20 and a start at -10, option 2 lies at -50.
        RectTransform::Of(entry).SetAnchoredPosition({start.x, start.y - step * static_cast<float>(i)});
        Transform& entryTransform = entry.GetTransform();
        if (auto* text = ComponentAt<Text>(entryTransform, textPath)) {
            text->SetText(options[i].text);
        }
        if (auto* image = ComponentAt<Image>(entryTransform, imagePath)) {
            image->SetSprite(options[i].image.Get());
            image->SetEnabled(options[i].image.Get() != nullptr);
        }
        if (auto* toggle = entry.GetComponent<Toggle>()) {
            // Set silently and before the listener is added, so building the list does not choose
            // anything.
            toggle->SetIsOnWithoutNotify(index == value);
            // The toggle's new state is ignored: clicking the current item, which may turn it off,
            // still picks it and closes the list. The reference is tested because the item may
            // outlive the dropdown.
            toggle->onValueChanged.AddListener([self, index](bool) {
                if (self) {
                    self->SelectOption(index);
                }
            });
        }
        entry.SetActive(true);
    }
    copy.SetActive(true);
}

void Dropdown::BuildBlocker(Transform& root) {
    GameObject& go = GameObject::Create("Blocker");
    go.SetLayer(GetGameObject().Layer());
    go.GetTransform().SetParent(&root, false);
    RectTransform& rect = RectTransform::Of(go);
    rect.SetAnchorMin(Vector2::Zero());
    rect.SetAnchorMax(Vector2::One());
    // Anchors at opposite corners with a zero size delta make the blocker cover the whole root
    // canvas.
    rect.SetSizeDelta(Vector2::Zero());
    rect.SetAnchoredPosition(Vector2::Zero());
    go.AddComponent<Image>().SetColor({0, 0, 0, 0});
    Ref<Dropdown> self(this);
    go.AddComponent<Button>().onClick.AddListener([self] {
        if (self) {
            self->Hide();
        }
    });
    blocker = &go;
}

void Dropdown::DestroyList() {
    // Empty references are skipped, so closing a list that was never built does nothing.
    for (Ref<GameObject>* part : {&list, &blocker}) {
        if (*part) {
            Object::Destroy(part->Get());
        }
        *part = nullptr;
    }
}

void Dropdown::Hide() {
    expanded = false;
    DestroyList();
}

void Dropdown::SelectOption(int index) {
    // Hide clears the flag, so further toggle events from a list being closed are ignored.
    if (!expanded) {
        return;
    }
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (IsLeft(eventData)) {
        Show();
    }
}

void Dropdown::OnDisable() {
    // The list and blocker sit under the root canvas, not under this object, so they would stay
    // visible if not removed here.
    Hide();
    Selectable::OnDisable();
}

} // namespace Engine
