#pragma once

namespace PostProcessing {

// Base of the effect models: the switch, the actor-exclusion flag and the activity rule.
class PostProcessingModel {
public:
    virtual ~PostProcessingModel() = default;

    bool enabled() const { return m_Enabled; }
    void set_enabled(bool value) { m_Enabled = value; }
    bool excludeActors() const { return m_ExcludeActors; }
    void set_excludeActors(bool value) { m_ExcludeActors = value; }

    bool active() const { return m_Enabled && activeIfEnabled(); }
    virtual bool activeIfEnabled() const { return true; }
    virtual bool canExcludeActors() const { return false; }
    // Settings back to their defaults.
    virtual void Reset() = 0;

private:
    bool m_Enabled = false;
    bool m_ExcludeActors = false;
};

} // namespace PostProcessing
