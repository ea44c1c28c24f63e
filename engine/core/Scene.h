/*
 * Represents one scene as an identity plus shared ownership of its root objects; deeper objects
 * are reached through the roots' transforms. Changing the roots is left to the friend classes.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: owns its root objects.
class Scene {
public:
    Scene(int handle, std::string_view name, std::string_view path);
    ~Scene();

    int Handle() const { return handle; }
    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    bool IsLoaded() const { return loaded; }
    // Counts destroyed roots still in the list, so it can exceed the size of what
    // GetRootGameObjects returns.
    int RootCount() const { return static_cast<int>(roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Calls `f(const std::shared_ptr<GameObject>&)` for each root, destroyed ones included, gathering
    // nothing.
    template <class F> void ForEachRoot(F&& f) const {
        for (size_t i = 0; i < roots.size(); ++i) {
            f(roots[i]);
        }
    }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    void AddRoot(std::shared_ptr<GameObject> go);
    std::shared_ptr<GameObject> TakeRoot(GameObject& go);

    int handle;
    std::string name;
    std::string path;
    // Cleared by SceneManager::UnloadScene after the roots are destroyed and before the unload
    // handlers run.
    bool loaded = true;
    std::vector<std::shared_ptr<GameObject>> roots;
};

} // namespace Engine
