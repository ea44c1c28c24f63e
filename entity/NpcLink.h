#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaTable.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quern::Entity {

// Announces scene NPCs to the scripts' NPC manager; NPCs made before a manager is connected wait.
class NpcLink {
public:
    static std::shared_ptr<NpcLink> Instance();

    static void Link(Engine::GameObject* npc);
    static void Unlink(Engine::GameObject* npc);
    // Announces the waiting NPCs, in order, and empties the queue; returns Instance.
    static std::shared_ptr<NpcLink> ConnectMgr(Engine::LuaTable table);

    static void ResetForTests() { _inst.reset(); }

    void linkLuaObj(Engine::GameObject* obj);
    void unlinkLuaObj(Engine::GameObject* obj);

private:
    static inline std::shared_ptr<NpcLink> _inst;
    Engine::LuaTable _npcMgr;
    std::vector<Engine::Ref<Engine::GameObject>> _waitLinkObjs;
    std::optional<Engine::LuaFunction> _linkFunc;
    std::optional<Engine::LuaFunction> _unlinkFunc;
};

inline const bool npcLinkResetRegistered =
    Engine::ResetRegistry::Add("Quern::Entity::NpcLink", [] { NpcLink::ResetForTests(); });

} // namespace Quern::Entity
