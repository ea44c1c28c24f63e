#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quern {
class LoaderBase;
}

namespace BrixFramework {

class EffectController;

// Effect instances by template path. Templates come from the loader pool; instances are cloned from them
// and kept, inactive, in a pool per path once they are released.
class EffectFactory {
public:
    using EffectCallback = std::function<void(EffectController*)>;

    static EffectFactory& Instance();

    // An instance of the effect at `path`, from its pool or a new clone; none when the template does not
    // load. The instance is active, under the pool root, until the caller places it.
    static EffectController* CreateEffectSync(std::string_view path);
    // The same, handed to `callback` once the template has loaded (at once when it is loaded already); a
    // template that fails to load does not call back.
    static void CreateEffectAsync(std::string_view path, EffectCallback callback);
    // Turns the instance off and keeps it, inactive, for the next request of its path.
    static void ReleaseEffect(EffectController* effect);

    static int PooledCount(std::string_view path);
    // Destroys the pooled instances and releases every template.
    static void Clear();

private:
    struct Pool {
        std::shared_ptr<Quern::LoaderBase> loader;
        std::vector<Engine::Ref<EffectController>> idle;
    };
    static EffectController* Spawn(std::string_view path, Quern::LoaderBase& loader);
    static Engine::Transform& PoolRoot();

    std::map<std::string, Pool, std::less<>> pools;
    Engine::Ref<Engine::GameObject> root;
};

} // namespace BrixFramework
