#pragma once

#include "engine/core/ComponentType.h"
#include "foundation/QBehaviour.h"

#include <string>
#include <string_view>

namespace Quern {

// Base of the components that a script table drives; finds child controls by name, path and type.
class QController : public QBehaviour {
public:
    std::string_view TypeName() const override { return "QController"; }

    // Template path of the controlled object; set by the owner.
    std::string Path;
    int ID() const { return _id; }

    Engine::GameObject* FindGameObject(std::string_view name);
    // Depth first below `parent`, which is not compared itself.
    static Engine::GameObject* DFSFindObject(Engine::Transform* parent, std::string_view name);
    template <class T> T* FindControl(std::string_view name) {
        Engine::GameObject* go = FindGameObject(name);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    static void DestroyGameObjectChildren(Engine::GameObject* go);

    // By the engine's type name; "GameObject" gives the object itself.
    Engine::Object* GetControl(std::string_view typeName, std::string_view uri,
                               Engine::Transform* findTrans = nullptr);
    Engine::Object* GetControlByType(const Engine::ComponentType& type, std::string_view uri,
                                     Engine::Transform* findTrans, bool needLog);
    // By control-type code.
    Engine::Object* GetControl(int typeInt, std::string_view uri);
    int CheckControl(int typeInt, std::string_view uri);
    template <class T> T* GetControl(std::string_view uri, Engine::Transform* findTrans = nullptr) {
        return dynamic_cast<T*>(GetControlByType(Engine::ComponentType::Of<T>(), uri, findTrans, true));
    }

    void SetLayerName(int layer);
    int GetLayerName();

protected:
    int _id = 0;
};

} // namespace Quern
