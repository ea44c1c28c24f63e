#pragma once

#include "engine/core/Component.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// Placement in the hierarchy. Owns its children's game objects.
class Transform final : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }

    Transform* Parent() const { return parent; }
    Transform& Root();
    // Keeps the world placement when `worldPositionStays`, otherwise the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // Path of direct-child names separated by '/', or null. A backslash takes the next character as part of
    // the name (the path Arm\/L names the child "Arm/L"), so that any name can be reached.
    Transform* Find(std::string_view path) const;
    // Depth-first search below this transform (itself excluded), children in index order.
    Transform* FindDeep(std::string_view name) const;
    // Names from the root to here, joined by '/'.
    std::string Path() const;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 v) { Place(localPosition, v); }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion q) { Place(localRotation, q.Normalized()); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 v) { Place(localScale, v); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return (kept & kRotation) != 0 ? worldRotation : KeepRotation(); }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;

    // Kept from call to call until this transform or one above it moves.
    const Matrix4x4& LocalToWorldMatrix() const { return (kept & kMatrix) != 0 ? worldMatrix : KeepMatrix(); }
    const Matrix4x4& WorldToLocalMatrix() const {
        return (kept & kInverse) != 0 ? worldInverse : KeepInverse();
    }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Counts every placement change of any transform, so that caches of world placements can tell
    // cheaply whether anything moved. Setting a value a transform already has changes nothing.
    static std::uint64_t ChangeCount() { return changes; }

private:
    friend class GameObject;
    friend class Scene;

    std::shared_ptr<GameObject> TakeChild(GameObject& child);

    // Stores a local value unless it is the same, bit for bit, as the one held.
    template <class T> void Place(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) != 0) {
            field = value;
            Moved();
        }
    }
    // Counts the change and drops the world values kept here and below.
    void Moved();
    void DropWorld();
    const Matrix4x4& KeepMatrix() const;
    const Matrix4x4& KeepInverse() const;
    Quaternion KeepRotation() const;

    // World values kept since they were last computed; a transform without any has none below it either.
    enum Kept : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4 };
    mutable Matrix4x4 worldMatrix;
    mutable Matrix4x4 worldInverse;
    mutable Quaternion worldRotation;
    mutable std::uint8_t kept = 0;

    Transform* parent = nullptr; // the parent owns this transform's object
    std::vector<std::shared_ptr<GameObject>> children;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();
    static inline std::uint64_t changes = 0;
};

} // namespace Engine
