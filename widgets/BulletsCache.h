#pragma once

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Quern::UI {
class EmojiText;
}

namespace BrixFramework {

// Pool of bullet items cloned from one template; keeps at most MaxCount returned items.
class BulletsCache {
public:
    static constexpr int MaxCount = 10;

    explicit BulletsCache(Engine::GameObject* goTemplate) : goTemplate(goTemplate) {}

    // A pooled item, reactivated, or a new clone under `parent` with its own material; null when the
    // template has no emoji text (the clone is destroyed again).
    Quern::UI::EmojiText* Fetch(Engine::Transform& parent);
    void Return(Quern::UI::EmojiText* item);
    // Destroys the pooled items.
    void Clear();

    int Count() const { return static_cast<int>(cache.size()); }

private:
    std::vector<Engine::Ref<Quern::UI::EmojiText>> cache;
    Engine::Ref<Engine::GameObject> goTemplate;
    // Each cloned item's own material, kept while the item lives.
    std::vector<std::pair<Engine::Ref<Quern::UI::EmojiText>, std::shared_ptr<Engine::Material>>> materials;
};

} // namespace BrixFramework
