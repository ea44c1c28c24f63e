/*
 * Hands out text items, taking the last returned one first and cloning the template only when no
 * live one is left. A fetched item leaves cache until it is returned, but its entry in materials
 * stays, so its material survives both in use and at rest.
 */
#include "widgets/BulletsCache.h"

#include "engine/assets/Template.h"
#include "foundation/QuernExtensions.h"
#include "ui/EmojiText.h"

namespace BrixFramework {

Quern::UI::EmojiText* BulletsCache::Fetch(Engine::Transform& parent) {
    while (!cache.empty()) {
        // A pooled item may have been destroyed elsewhere; such entries are dropped and the search
        // goes on.
        Quern::UI::EmojiText* item = cache.back().Get();
        cache.pop_back();
        if (item != nullptr) {
            item->GetGameObject().SetActive(true);
            return item;
        }
    }
    if (goTemplate.Get() == nullptr) {
        return nullptr;
    }
    Engine::GameObject& clone = Engine::Template::Instantiate(*goTemplate.Get(), &parent);
    auto* item = clone.GetComponent<Quern::UI::EmojiText>();
    if (item == nullptr) {
        Engine::Object::DestroyImmediate(&clone);
        return nullptr;
    }
    Quern::QuernExtensions::SetLocalPositionY(clone.GetTransform(), 0);
    // The copy lets a caller set shader values on one item without changing the others.
    auto material = std::make_shared<Engine::Material>(item->GetMaterial());
    material->EnableKeyword("UV_ANI_ENABLE");
    item->SetMaterial(material.get());
    // Entries of destroyed items go first, so the list does not grow with every clone ever made.
    std::erase_if(materials, [](const auto& entry) { return entry.first.Get() == nullptr; });
    materials.emplace_back(item, std::move(material));
    return item;
}

void BulletsCache::Return(Quern::UI::EmojiText* item) {
    if (item == nullptr) {
        return;
    }
    if (Count() >= MaxCount) {
        Engine::Object::Destroy(&item->GetGameObject());
        return;
    }
    item->GetGameObject().SetActive(false);
    cache.emplace_back(item);
}

void BulletsCache::Clear() {
    for (const auto& item : cache) {
        if (item.Get() != nullptr) {
            Engine::Object::Destroy(&item.Get()->GetGameObject());
        }
    }
    cache.clear();
}

} // namespace BrixFramework
