#pragma once

#include "engine/core/ResetRegistry.h"
#include "sdk/agents/PluginAgentBase.h"

#include <memory>
#include <typeinfo>

namespace RillSDK {

// An agent of one strategy typed as Strat: the process-wide instance and the typed view of its strategy.
// `initial` is what the operations reach until the first SetStrategy (null: nothing until then).
template <class Self, class Strat> class PluginAgent : public PluginAgentBase {
public:
    PluginAgent(std::shared_ptr<PluginStrategyFactoryBase> factory, std::shared_ptr<Strat> initial = nullptr)
        : PluginAgentBase(std::move(factory)), mCurrentStrategy(std::move(initial)) {}

    static Self& GetInstance() {
        if (!instance) {
            instance = std::make_unique<Self>();
            static const bool resetRegistered =
                Engine::ResetRegistry::Add(typeid(Self).name(), [] { ResetForTests(); });
            (void)resetRegistered;
        }
        return *instance;
    }
    static const std::shared_ptr<Strat>& GetCurrentStrategy() { return GetInstance().mCurrentStrategy; }
    static void SetStrategy(std::int32_t newStrategyNo) {
        Self& agent = GetInstance();
        agent.SetStrategyCS(newStrategyNo);
        if (auto typed = std::dynamic_pointer_cast<Strat>(agent.GetCurrentStrategyBase()))
            agent.mCurrentStrategy = std::move(typed);
    }
    static void ResetForTests() { instance.reset(); }

protected:
    // Runs f on the current strategy; without one, does nothing and gives `none`.
    template <class F> static void With(F&& f) {
        if (const auto& strategy = GetCurrentStrategy())
            f(*strategy);
    }
    template <class R, class F> static R WithOr(R none, F&& f) {
        const auto& strategy = GetCurrentStrategy();
        return strategy ? f(*strategy) : none;
    }

private:
    std::shared_ptr<Strat> mCurrentStrategy;
    static inline std::unique_ptr<Self> instance{};
};

} // namespace RillSDK
