#include "ui/Quern_UI_BatchCanvasWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "ui/BatchCanvas.h"
#include "ui/BatchImage.h"
#include "ui/BatchText.h"

void Quern_UI_BatchCanvasWrap::Register(Engine::LuaRegistrar& r) {
    // Objects reach scripts as their exact class: the batched widgets carry the members of their engine
    // widgets, and none of their own.
    r.BeginClass<Quern::UI::BatchCanvas, Engine::Graphic>("BatchCanvas");
    r.EndClass();
    r.BeginClass<Quern::UI::BatchImage, Engine::Image>("BatchImage");
    r.EndClass();
    r.BeginClass<Quern::UI::BatchText, Engine::Text>("BatchText");
    r.EndClass();
}
