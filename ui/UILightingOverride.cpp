/*
 * Copies a window's lighting values to the UILighting on its canvas's render camera. OnEnable
 * finds that component, switches it on and pushes the values once, so a field changed later has no
 * effect until the next enable. OnDisable switches off the same component through the remembered
 * reference. RegisterFields describes the values to the template loader.
 */
#include "ui/UILightingOverride.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Vector3Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/UILighting.h"

#include <utility>

namespace BrixFramework {

void UILightingOverride::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    // The registered name doubles as the done mark, so a second call adds no duplicate fields.
    if (R::Find("UILightingOverride") != nullptr) {
        return;
    }
    using O = UILightingOverride;
    R::Type& type = R::RegisterType<O>("UILightingOverride");
    // Colours are stored as [r, g, b, a].
    const std::pair<const char*, Engine::Color O::*> colors[] = {{"SkyColor", &O::SkyColor},
                                                                 {"EquatorColor", &O::EquatorColor},
                                                                 {"GroundColor", &O::GroundColor},
                                                                 {"DirLightColor", &O::DirLightColor}};
    for (const auto& entry : colors) {
        // The member pointer is copied into both lambdas because they outlive this loop and its
        // array.
        Engine::Color O::*member = entry.second;
        type.fields.push_back(
            {entry.first,
             [member](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
                 const Engine::Color& v = static_cast<const O&>(c).*member;
                 return nlohmann::json{v.r, v.g, v.b, v.a};
             },
             [member](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
                 // An array of another length, such as [1, 1, 1] without alpha, leaves the field
                 // at its current colour.
                 if (v.is_array() && v.size() == 4) {
                     static_cast<O&>(c).*member = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                                   v[3].get<float>()};
                 }
             }});
    }
    R::AddField(type, "DirLightIntensity", &O::DirLightIntensity);
    type.fields.push_back(
        {"DirLightRotation",
         [](const Engine::Component& c, const Engine::ObjectReferenceMap&) {
             const Engine::Vector3& v = static_cast<const O&>(c).DirLightRotation;
             return nlohmann::json{v.x, v.y, v.z};
         },
         [](Engine::Component& c, const nlohmann::json& v, const Engine::ObjectReferenceMap&) {
             static_cast<O&>(c).DirLightRotation = Engine::Vector3Json::Require(v);
         }});
}

Quern::UI::UILighting* UILightingOverride::FindUILighting() const {
    // The walk starts at this object itself and ends at the first canvas that has a camera, even
    // if that camera carries no UILighting; the result is then null.
    for (const Engine::Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        const auto* canvas = t->GetGameObject().GetComponent<Engine::Canvas>();
        // An overlay canvas is drawn without a camera, so the search goes on to its parents.
        if (canvas == nullptr || canvas->renderMode == Engine::RenderMode::ScreenSpaceOverlay) {
            continue;
        }
        if (Engine::Camera* camera = canvas->worldCamera.Get()) {
            return camera->GetGameObject().GetComponent<Quern::UI::UILighting>();
        }
    }
    return nullptr;
}

void UILightingOverride::OnEnable() {
    uiLighting = FindUILighting();
    Quern::UI::UILighting* lighting = uiLighting.Get();
    if (lighting == nullptr) {
        return;
    }
    // Enabling comes first; the light setters below make the light themselves if it is missing.
    lighting->SetEnabled(true);
    lighting->SkyColor = SkyColor;
    lighting->EquatorColor = EquatorColor;
    lighting->GroundColor = GroundColor;
    lighting->SetDirLightColor(DirLightColor);
    lighting->SetDirLightIntensity(DirLightIntensity);
    lighting->SetDirLightRotation(DirLightRotation);
}

void UILightingOverride::OnDisable() {
    if (Quern::UI::UILighting* lighting = uiLighting.Get()) {
        lighting->SetEnabled(false);
        // Forgotten after use, so the next OnEnable searches again and the window may have moved
        // to another canvas meanwhile.
        uiLighting = nullptr;
    }
}

} // namespace BrixFramework
