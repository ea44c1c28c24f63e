#pragma once

// A settings class that can read its tables again.
class IReloadableSettings {
public:
    virtual ~IReloadableSettings() = default;
    virtual void ReloadAll() = 0;
    virtual int Count() const = 0;
};
