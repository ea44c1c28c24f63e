#pragma once

#include "engine/assets/Asset.h"

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;
class Transform;

// A scene-object tree stored as an asset. Each node: "name", "active", "layer", "tag", "position",
// "rotation" (quaternion x, y, z, w), "scale", "components" (each {"type", "fields"}) and "children".
class Template final : public Asset {
public:
    explicit Template(nlohmann::json root) : tree(std::move(root)) {}
    std::string_view TypeName() const override { return "GameObject"; }

    const nlohmann::json& Tree() const { return tree; }

    // The stored form of a live tree.
    static nlohmann::json Store(const GameObject& root);

    // Builds a copy in the active scene, or under `parent` keeping the stored local placement; the copy's
    // root is named "<name>(Clone)", its children keep their names. Component types that were never
    // registered are skipped with a warning.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    // A copy of a live tree, references inside the tree pointing into the copy; named as above.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Builds the stored tree in the active scene under its stored names (a scene's own objects).
    GameObject& Restore() const;

private:
    nlohmann::json tree;
};

} // namespace Engine
