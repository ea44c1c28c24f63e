#pragma once

#include <memory>

namespace Quernkit {

// The one script state of the process.
class LuaModule {
public:
    static inline std::shared_ptr<LuaModule> Instance;

    // Creates the state and fills its libraries and bindings on a worker thread.
    void PreInit(bool useWorker);
    void Close();
    bool IsClosed() const { return closed; }

private:
    bool closed = false;
};

} // namespace Quernkit
