/*
 * Keeps the table of callback signatures accepted as Lua delegates, keyed by their std::function
 * type and holding a script type name. Register fills the table and then installs Require as the
 * engine's type check, which throws for a signature that is not listed. The key is the signature
 * alone, so callbacks with the same parameters share one entry whatever they are used for.
 */
#include "scripthost/DelegateFactory.h"

#include "engine/assets/AudioClip.h"
#include "engine/assets/lua/Engine_AudioClip_PCMReaderCallbackWrap.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "entity/AnimationFactory.h"
#include "foundation/QBehaviour.h"
#include "foundation/loaders/LoaderBase.h"
#include "foundation/web/HttpModule.h"
#include "kits/touch/Gesture.h"
#include "render/effects/EffectController.h"
#include "ui/UIController.h"
#include "world/DayNightChangedEvent.h"

#include <cxxabi.h>
#include <memory>

namespace {

// Adding a signature twice keeps one entry, with the later name.
template <class Sig> void Add(std::map<std::type_index, std::string>& dict, const char* name) {
    dict[std::type_index(typeid(std::function<Sig>))] = name;
}

// Gives a readable type name for error texts, or the raw one when demangling fails.
std::string Printable(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with std::free and not
    // with delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

// The map is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
std::map<std::type_index, std::string>& DelegateFactory::Dict() {
    static std::map<std::type_index, std::string> dict;
    return dict;
}

void DelegateFactory::Register() {
    auto& dict = Dict();
    // A repeated registration starts from an empty table, so no earlier entry is left behind.
    dict.clear();
    // The registered delegate types whose parameter types exist in this build, in registration order.
    Add<void()>(dict, "System.Action");
    Add<void(const std::shared_ptr<TouchKit::Gesture::Gesture>&)>(dict,
                                                                  "TouchKit.Gesture.Gesture.TouchUpHandler");
    Add<void(std::span<float>)>(dict, "Engine.AudioClip.PCMReaderCallback");
    // The clip's position callback and the day/night change are the same delegate type as System.Action<int>.
    Add<void(Engine::AudioClip*)>(dict, "System.Action<Engine.AudioClip>");
    Add<void(Engine::RectTransform*)>(dict, "Engine.RectTransform.ReapplyDrivenProperties");
    // The canvas will-render callback is the parameterless type, registered first.
    Add<char(const std::string&, int, char)>(dict, "Engine.UI.InputField.OnValidateInput");
    Add<void(QBehaviour&)>(dict, "System.Action<QBehaviour>");
    Add<void(bool, Quern::LoaderBase&)>(dict, "Quern.LoaderDelgate");
    // A string_view and a const std::string& make different std::function types, so each needs its
    // own entry even though the script name is the same.
    Add<void(std::string_view)>(dict, "System.Action<string>");
    // The same script type for handlers of events that pass their text by reference.
    Add<void(const std::string&)>(dict, "System.Action<string>");
    Add<void(const std::string&, const std::string&)>(dict, "Quern.UI.EmojiText.HrefClickEvent");
    Add<void(Quern::UI::UIController*)>(dict, "System.Action<Quern.UI.UIController>");
    Add<void(Engine::GameObject*)>(dict, "System.Action<Engine.GameObject>");
    Add<void(int)>(dict, "System.Action<int>");
    Add<void(float, float, float)>(dict, "System.Action<float,float,float>");
    Add<void(Engine::AnimationClip*)>(dict, "Quern.Entity.AnimationFactory.loadAnimDelgate");
    Add<void(bool)>(dict, "System.Action<bool>");
    Add<void(int, int, float)>(dict, "System.Action<int,int,float>");
    Add<void(BrixFramework::EffectController*)>(dict, "System.Action<BrixFramework.EffectController>");
    Add<void(float)>(dict, "System.Action<float>");
    // Both the types and the order of parameters count: (int, int), (float, float) and (float,
    // int) are three separate keys.
    Add<void(int, int)>(dict, "System.Action<int,int>");
    Add<void(float, float)>(dict, "System.Action<float,float>");
    Add<void(float, int)>(dict, "System.Action<float,int>");
    Add<void(bool, int, int, int)>(dict, "System.Action<bool,int,int,int>");
    Add<void(RillSDK::ResponseCode, Engine::Texture2D*, const std::optional<std::string>&)>(
        dict, "RillSDK.DelegateTextureResponseCallBack");
    Add<void(RillSDK::ResponseCode, const std::optional<std::string>&)>(dict,
                                                                        "RillSDK.DelegateResponseCallBack");
    // Differs from the texture callback above only in its text, which is a plain view here and an
    // optional string there.
    Add<void(RillSDK::ResponseCode, Engine::Texture2D*, std::string_view)>(
        dict, "System.Action<RillSDK.ResponseCode,Engine.Texture2D,string>");
    // Installed after the table is filled, so that on the first registration no delegate is
    // checked against a partial table.
    Engine::LuaDelegate::TypeCheck = &DelegateFactory::Require;
}

// Only an exact type matches, with no conversions: void(long) is not found through the entry for
// void(int).
bool DelegateFactory::IsRegistered(const std::type_info& delegateType) {
    return Dict().contains(std::type_index(delegateType));
}

// Returns quietly for a listed type. The error text is made from the C++ type, since the table has
// no name for a type it does not hold.
void DelegateFactory::Require(const std::type_info& delegateType) {
    if (!IsRegistered(delegateType)) {
        throw Engine::LuaException("Delegate " + Printable(delegateType) + " not register");
    }
}
