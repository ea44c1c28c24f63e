#pragma once

#include <memory>

namespace RillSDK {

// One T per process, made with its parameterless constructor on first use and never replaced.
template <class T> class NonMonoSingleton {
public:
    static T& Instance() {
        if (!_Instance)
            _Instance = std::make_unique<T>();
        return *_Instance;
    }

private:
    static inline std::unique_ptr<T> _Instance{};
};

} // namespace RillSDK
