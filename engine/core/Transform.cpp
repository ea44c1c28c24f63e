/*
 * Keeps the object tree and converts between local and world placement. Local values are what is
 * stored; world matrix, inverse and rotation are computed on demand by the Keep methods, which
 * mark them in `kept`, and a move clears those marks down the subtree. World setters convert into
 * the parent's space and store through Place. Reparenting moves the owning pointer between a
 * parent's child list and a scene's root list.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace Engine {

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent != nullptr) {
        t = t->parent;
    }
    return *t;
}

Transform& Transform::GetChild(int index) const {
    return children.at(static_cast<size_t>(index))->GetTransform();
}

// A root is counted among its scene's roots. The result is also 0 when there is no scene or the
// object is not in the list.
int Transform::GetSiblingIndex() const {
    if (parent == nullptr) {
        Scene* scene = GetGameObject().GetScene();
        if (scene == nullptr) {
            return 0;
        }
        auto roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& siblings = parent->children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &GetGameObject()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (parent != nullptr) {
        list = &parent->children;
    } else if (Scene* scene = GetGameObject().GetScene()) {
        list = &scene->roots;
    }
    if (list == nullptr) {
        return;
    }
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &GetGameObject(); });
    if (it == list->end()) {
        return;
    }
    // This copy keeps the object alive while its list entry is erased.
    auto self = *it;
    list->erase(it);
    // The index applies to the list without this object: moving A to 1 in A, B, C leaves B, C and
    // gives B, A, C. Values out of range go to the nearest end.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn a huge index into the end of the list.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself, which SetParent relies on to refuse both cases with one
// test.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// An empty path gives this transform, and a trailing '/' is ignored. Among children of the same
// name the first is taken, with no return to try the others if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t at = 0;
    std::string seg;
    while (at < path.size()) {
        seg.clear();
        for (; at < path.size() && path[at] != '/'; ++at) {
            if (path[at] == '\\' && at + 1 < path.size()) {
                ++at;
            }
            seg += path[at];
        }
        ++at; // the separator
        const Transform* next = nullptr;
        for (const auto& child : cur->children) {
            if (child->Name() == seg) {
                next = &child->GetTransform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// A child's whole subtree is searched before its next sibling, so a deep match can win over a
// shallower one further along.
Transform* Transform::FindDeep(std::string_view name) const {
    for (const auto& child : children) {
        if (child->Name() == name) {
            return &child->GetTransform();
        }
        if (Transform* hit = child->GetTransform().FindDeep(name)) {
            return hit;
        }
    }
    return nullptr;
}

std::string Transform::Path() const {
    std::string path = GetGameObject().Name();
    for (const Transform* t = parent; t != nullptr; t = t->parent) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

void Transform::Moved() {
    ++changes;
    DropWorld();
}

void Transform::DropWorld() {
    // Stopping here is sound because computing a world value also computes the parent's, so
    // nothing below can hold one when this transform has none. New code that fills these values
    // must keep to that.
    if (kept == 0) {
        return;
    }
    kept = 0;
    for (const auto& child : children) {
        child->GetTransform().DropWorld();
    }
}

const Matrix4x4& Transform::KeepMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    worldMatrix = parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
    kept |= kMatrix;
    return worldMatrix;
}

const Matrix4x4& Transform::KeepInverse() const {
    // Going through LocalToWorldMatrix marks the matrix here and in the ancestors, which DropWorld
    // depends on.
    worldInverse = LocalToWorldMatrix().Inverse();
    kept |= kInverse;
    return worldInverse;
}

Vector3 Transform::Position() const {
    // Needs just the parent's matrix, so reading a position does not build this transform's own.
    return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    Place(localPosition, parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::KeepRotation() const {
    worldRotation = parent != nullptr ? (parent->Rotation() * localRotation).Normalized() : localRotation;
    kept |= kRotation;
    return worldRotation;
}

void Transform::SetRotation(Quaternion world) {
    Quaternion q = world.Normalized();
    Place(localRotation, parent != nullptr ? (Quaternion::Inverse(parent->Rotation()) * q).Normalized() : q);
}

Vector3 Transform::LossyScale() const {
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

// Hands the owning pointer to the caller, who must keep it or the object may be destroyed. Returns
// null, with nothing changed, when `child` is not in the list.
std::shared_ptr<GameObject> Transform::TakeChild(GameObject& child) {
    auto it =
        std::find_if(children.begin(), children.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children.end()) {
        return nullptr;
    }
    auto owned = std::move(*it);
    children.erase(it);
    child.transform->parent = nullptr;
    child.transform->DropWorld();
    return owned;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make '" + Name() + "' a child of itself or of its own descendant.");
        return;
    }
    // Counted here because with `worldPositionStays` off no local value is stored, yet the world
    // placement may change.
    ++changes;
    GameObject& go = GetGameObject();
    // World placement and activity must be read before the object is detached, since they depend
    // on the old parent.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    bool wasActive = go.ActiveInHierarchy();
    Scene* scene = go.GetScene();

    std::shared_ptr<GameObject> self = parent != nullptr  ? parent->TakeChild(go)
                                       : scene != nullptr ? scene->TakeRoot(go)
                                                          : nullptr;
    if (!self) {
        return;
    }
    DropWorld();
    if (newParent != nullptr) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
    } else {
        // TakeChild has already cleared `parent`, so the object just needs a root list: its own
        // scene's, or the active scene's if it had none.
        Scene& target = scene != nullptr ? *scene : SceneManager::GetActiveScene();
        target.AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 3 gives local 2. On an axis where the parent's
        // scale is 0, the world value is stored as it is instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        Place(localScale,
              {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Activation is passed on just when the new ancestors change the outcome, and after the
    // placement is settled.
    if (wasActive != go.ActiveInHierarchy()) {
        go.PropagateActivation();
    }
}

} // namespace Engine
