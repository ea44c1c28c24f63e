#include "kits/shadow/LightProjector.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/render/RenderStateFields.h"

namespace Kits {

void LightProjector::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("LightProjector") != nullptr) {
        return;
    }
    R::Type& type = R::RegisterType<LightProjector>("LightProjector");
    R::AddField(type, "nearClipPlane", &LightProjector::nearClipPlane);
    R::AddField(type, "farClipPlane", &LightProjector::farClipPlane);
    R::AddReference(type, "target", &LightProjector::target);
    R::AddReference(type, "directionalLight", &LightProjector::directionalLight);
    type.fields.push_back(
        {"targetBounds",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
             return Engine::RenderStateFields::StoreBounds(
                 static_cast<const LightProjector&>(c).targetBounds);
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
             static_cast<LightProjector&>(c).targetBounds = Engine::RenderStateFields::ReadBounds(v);
         }});
}

} // namespace Kits
