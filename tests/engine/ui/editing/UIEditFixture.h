/*
 * Gives editing tests a ready engine, canvas and event system, with helpers to build rects and
 * click like a user. SetUp has to run first, since Rect falls back to the canvas made there. Click
 * works through injected input and whole frames, so a test can check the result as soon as it
 * returns.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIFieldRegistration.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/events/StandaloneInputModule.h"
#include "support/EngineFixture.h"

#include <string_view>

// A fresh engine on a 1920 x 1080 screen with an event system and an overlay canvas.
class UIEditFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::UIFieldRegistration::Register();
        Engine::GameObject& es = Engine::GameObject::Create("EventSystem");
        es.AddComponent<Engine::EventSystem>();
        es.AddComponent<Engine::StandaloneInputModule>();
        canvas = &Engine::RectTransform::Of(Engine::GameObject::Create("Canvas"));
        canvas->GetGameObject().AddComponent<Engine::Canvas>();
        canvas->GetGameObject().AddComponent<Engine::GraphicRaycaster>();
        // Lays the canvas out now, so that rects added under it can already rely on its size.
        Engine::Canvas::ForceUpdateCanvases();
    }
    void TearDown() override {
        // These event lists are static and outlive the test; without the clearing, its listeners
        // would stay registered for the next one.
        Engine::Canvas::willRenderCanvases.Clear();
        Engine::RectTransform::reapplyDrivenProperties.Clear();
        EngineFixture::TearDown();
    }

    // A rect under `parent` (the canvas by default) with anchors, pivot, position and size.
    Engine::RectTransform& Rect(std::string_view name, Engine::RectTransform* parent,
                                Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, Engine::Vector2 pivot,
                                Engine::Vector2 position, Engine::Vector2 size) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&(parent != nullptr ? parent : canvas)->GetTransform(), false);
        Engine::RectTransform& rt = Engine::RectTransform::Of(go);
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    // Presses and releases the left mouse button at a screen point, a frame each.
    static void Click(Engine::Vector2 at) {
        // 0 only moves the pointer, 1 presses and -1 releases. The move gets a frame of its own,
        // so the pointer is already over the target when the button goes down.
        for (int press : {0, 1, -1}) {
            Engine::Input::InjectMousePosition(at);
            if (press != 0) {
                Engine::Input::InjectMouseButton(0, press > 0);
            }
            Engine::PlayerLoop::RunFrame();
        }
    }

    Engine::RectTransform* canvas = nullptr;
};
