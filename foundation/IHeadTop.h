#pragma once

namespace Engine {
class Transform;
}

namespace Quern {

// An object that carries head-top UI (a name plate over an entity): the anchor the UI follows and the id
// of the UI shown over it. The UI module reaches entities only through this.
class IHeadTop {
public:
    virtual Engine::Transform* HeadTopAnchor() const = 0;
    virtual void SetHeadTopUI(int uiId) = 0;

protected:
    ~IHeadTop() = default;
};

} // namespace Quern
