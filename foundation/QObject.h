#pragma once

namespace Quern {

// Plain base object of the framework.
class QObject {
public:
    virtual ~QObject() = default;
    virtual void Dispose() {}
};

} // namespace Quern
