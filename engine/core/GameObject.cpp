/*
 * Builds game objects, finds them across scenes, and carries activation and destruction down the
 * transform tree. An object's effective activity is computed from its own flag and those of its
 * ancestors, so SetActive and Attach lead to RefreshActivation on the components concerned.
 * Callbacks may change components and children, so those walks run over snapshots of Ref handles
 * and test each one before use. Destruction runs in passes over the whole subtree and unlinks its
 * top object last.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScratchBuffers.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace Engine {

namespace {

GameObject* FindByNameBelow(Transform& t, std::string_view name) {
    GameObject& go = t.GetGameObject();
    // An inactive object makes its whole subtree inactive, so the search can stop here without
    // visiting the children.
    if (!go.ActiveInHierarchy()) {
        return nullptr;
    }
    if (go.Name() == name) {
        return &go;
    }
    for (int i = 0; i < t.ChildCount(); ++i) {
        if (GameObject* hit = FindByNameBelow(t.GetChild(i), name)) {
            return hit;
        }
    }
    return nullptr;
}

// The active objects tagged `tag` at or below `t`, depth first; only the first when `first` is set.
void CollectTagged(Transform& t, std::string_view tag, bool first, std::vector<GameObject*>& out) {
    GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) {
        return;
    }
    if (go.CompareTag(tag)) {
        out.push_back(&go);
    }
    // With first set, the loop ends as soon as out holds an object, which also stops the callers
    // up the recursion.
    for (int i = 0; i < t.ChildCount() && !(first && !out.empty()); ++i) {
        CollectTagged(t.GetChild(i), tag, first, out);
    }
}

} // namespace

GameObject::GameObject() {
    SetName("GameObject");
    auto t = std::make_shared<Transform>();
    // The transform is wired by hand instead of through Attach, so no callback runs inside the
    // constructor; Create refreshes it later.
    t->owner = this;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string_view name) {
    auto go = std::make_shared<GameObject>();
    go->SetName(name);
    GameObject& ref = *go;
    SceneManager::GetActiveScene().AddRoot(std::move(go));
    // Runs after AddRoot, so callbacks already find the object in the active scene. The reference
    // was taken before the shared_ptr was moved away.
    ref.transform->RefreshActivation();
    return ref;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (Scene* scene : SceneManager::AllScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                if (GameObject* hit = FindByNameBelow(root->GetTransform(), nameOrPath)) {
                    return hit;
                }
            }
        }
        return nullptr;
    }
    std::string_view path = nameOrPath;
    if (path.front() == '/') {
        path.remove_prefix(1);
    }
    // The first segment names a root and the remainder is searched below it: "/A/B/C" gives
    // rootName "A" and rest "B/C", while "/A" leaves rest empty and selects the root itself.
    std::string_view rootName = path.substr(0, path.find('/'));
    std::string_view rest =
        rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view();
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->Name() != rootName) {
                continue;
            }
            Transform* hit = rest.empty() ? &root->GetTransform() : root->GetTransform().Find(rest);
            // A missing or inactive hit does not end the search, since another root may carry the
            // same name.
            if (hit != nullptr && hit->GetGameObject().ActiveInHierarchy()) {
                return &hit->GetGameObject();
            }
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            // Once an object is found, the remaining roots of every scene are skipped.
            if (found.empty()) {
                CollectTagged(root->GetTransform(), tag, true, found);
            }
        }
    }
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (Scene* scene : SceneManager::AllScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            CollectTagged(root->GetTransform(), tag, false, found);
        }
    }
    return found;
}

Scene* GameObject::GetScene() const {
    // The handle is read from the topmost object, so a child's own sceneHandle plays no part.
    const GameObject& root = transform->Root().GetGameObject();
    return SceneManager::FindScene(root.sceneHandle);
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || WasDestroyed()) {
        return;
    }
    bool was = ActiveInHierarchy();
    activeSelf = value;
    // Under an inactive parent the flag changes but the effective state does not, so no callbacks
    // run until the parent becomes active.
    if (was != ActiveInHierarchy()) {
        PropagateActivation();
    }
}

void GameObject::SetLayer(int value) {
    // Layers run from 0 to 31; a value outside leaves the current layer unchanged.
    if (value >= 0 && value < 32) {
        layer = value;
    }
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (const auto& c : components) {
        if (!c->WasDestroyed() && c->TypeName() == typeName) {
            return c.get();
        }
    }
    return nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->owner = this;
    Component& ref = *c;
    components.push_back(std::move(c));
    // Refreshed only once the component has an owner and is in the list, so Awake can already look
    // it up. The reference stays valid even if Awake adds components and the vector reallocates.
    ref.RefreshActivation();
}

void GameObject::Detach(Component& c) {
    auto it =
        std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != components.end()) {
        components.erase(it);
    }
}

void GameObject::PropagateActivation() {
    bool active = ActiveInHierarchy();
    // Snapshots, since enabling may add components or move children; kept buffers per nesting level.
    static ScratchBuffers<std::vector<Ref<Component>>> componentLists;
    static ScratchBuffers<std::vector<Ref<GameObject>>> childLists;
    auto snapshot = componentLists.Take();
    snapshot->assign(components.begin(), components.end());
    for (auto& ref : *snapshot) {
        if (Component* c = ref.Get()) {
            c->RefreshActivation();
            // Deactivating the object stops routines, whereas clearing a behaviour's enabled flag
            // alone leaves them running.
            if (!active) {
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    RoutineRunner::StopAll(*b);
                }
            }
        }
    }
    auto children = childLists.Take();
    for (const auto& child : transform->children) {
        children->emplace_back(child.get());
    }
    for (auto& ref : *children) {
        // A child whose own flag is off was inactive before and stays so, hence nothing below it
        // changes.
        if (GameObject* child = ref.Get(); child != nullptr && child->activeSelf) {
            child->PropagateActivation();
        }
    }
}

void GameObject::DestroyNow() {
    if (WasDestroyed()) {
        return;
    }
    // Disable the subtree as a deactivation would, then tell each component it is going away.
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        subtree.emplace_back(go);
        // Children are pushed in reverse so they pop in sibling order: for children A and B, B is
        // pushed first and A is handled first. Parents come before their descendants.
        for (auto it = go->transform->children.rbegin(); it != go->transform->children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    for (auto& ref : subtree) {
        GameObject* go = ref.Get();
        if (go == nullptr) {
            continue;
        }
        std::vector<Ref<Component>> comps(go->components.begin(), go->components.end());
        for (auto& cref : comps) {
            if (Component* c = cref.Get()) {
                if (auto* b = dynamic_cast<Behaviour*>(c)) {
                    RoutineRunner::StopAll(*b);
                }
                // The flag guards against a second OnDisable, and components that were never
                // enabled are passed over.
                if (c->enableCalled) {
                    c->enableCalled = false;
                    c->OnDisable();
                }
            }
        }
    }
    // A separate pass, so every OnDisable of the subtree has run before the first OnDestroy.
    // Components that never awoke get no OnDestroy.
    for (auto& ref : subtree) {
        GameObject* go = ref.Get();
        if (go == nullptr) {
            continue;
        }
        std::vector<Ref<Component>> comps(go->components.begin(), go->components.end());
        for (auto& cref : comps) {
            if (Component* c = cref.Get(); c != nullptr && c->awoken) {
                c->OnDestroy();
            }
        }
    }
    // Holds shared ownership until return, because unlinking below may drop the last other
    // reference to this object while its method is still running.
    std::vector<std::shared_ptr<GameObject>> keep;
    for (auto& ref : subtree) {
        if (auto go = ref.Weak().lock()) {
            for (auto& c : go->components) {
                c->MarkDestroyed();
            }
            // Marked only after the callbacks, so during OnDisable and OnDestroy this pass has not
            // yet flagged the objects as destroyed.
            go->MarkDestroyed();
            keep.push_back(std::move(go));
        }
    }
    // Only the top object is unlinked, from its parent or else from its scene's roots; descendants
    // stay attached to their destroyed parents.
    if (Transform* parent = transform->parent) {
        parent->TakeChild(*this);
    } else if (Scene* scene = SceneManager::FindScene(sceneHandle)) {
        scene->TakeRoot(*this);
    }
}

} // namespace Engine
