/*
 * Passes NPC arrivals and departures on to a script table through its OnStaticNpcLoaded and
 * OnStaticNpcUnloaded functions. Until ConnectMgr supplies that table, Link only queues objects;
 * afterwards it announces them at once.
 */
#include "entity/NpcLink.h"

#include "entity/EntityController.h"
#include "entity/NpcSeed.h"

#include <algorithm>

namespace Quern::Entity {

std::shared_ptr<NpcLink> NpcLink::Instance() {
    if (!_inst) {
        _inst = std::make_shared<NpcLink>();
    }
    return _inst;
}

void NpcLink::Link(Engine::GameObject* npc) {
    auto self = Instance();
    if (!self->_npcMgr) {
        self->_waitLinkObjs.emplace_back(npc);
    } else {
        self->linkLuaObj(npc);
    }
}

void NpcLink::Unlink(Engine::GameObject* npc) {
    auto self = Instance();
    auto& queue = self->_waitLinkObjs;
    // An NPC that leaves while still waiting must not be announced later.
    if (auto it = std::find_if(queue.begin(), queue.end(), [npc](const auto& r) { return r.Get() == npc; });
        it != queue.end()) {
        queue.erase(it);
    }
    self->unlinkLuaObj(npc);
}

std::shared_ptr<NpcLink> NpcLink::ConnectMgr(Engine::LuaTable table) {
    auto self = Instance();
    self->_linkFunc = table.Get<Engine::LuaFunction>("OnStaticNpcLoaded");
    self->_unlinkFunc = table.Get<Engine::LuaFunction>("OnStaticNpcUnloaded");
    // Stored before the queue is drained, so a Link made during an announcement goes straight to
    // the scripts instead of into the queue.
    self->_npcMgr = std::move(table);
    // Taken first: an announcement may link further NPCs.
    auto waiting = std::move(self->_waitLinkObjs);
    self->_waitLinkObjs.clear();
    for (const auto& npc : waiting) {
        // A waiting object may be gone by now; linkLuaObj ignores null and objects without an
        // NpcSeed.
        self->linkLuaObj(npc.Get());
    }
    return self;
}

void NpcLink::linkLuaObj(Engine::GameObject* obj) {
    NpcSeed* seed = obj != nullptr ? obj->GetComponent<NpcSeed>() : nullptr;
    if (seed == nullptr || !_linkFunc || !*_linkFunc) {
        return;
    }
    // The table goes first, as the self argument of a Lua method.
    _linkFunc->Call(_npcMgr, seed->NpcID, obj->GetComponent<EntityController>());
}

void NpcLink::unlinkLuaObj(Engine::GameObject* obj) {
    NpcSeed* seed = obj != nullptr ? obj->GetComponent<NpcSeed>() : nullptr;
    if (seed == nullptr || !_unlinkFunc || !*_unlinkFunc) {
        return;
    }
    _unlinkFunc->Call(_npcMgr, seed->NpcID);
}

} // namespace Quern::Entity
