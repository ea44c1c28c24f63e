/*
 * Exposes the picture scroll view to scripts as a ScrollRect with one addition, initMap, which
 * supplies controller and image path.
 */
#include "ui/ScrollRectUVImageWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/ScrollRectUVImage.h"
#include "ui/UIController.h"

void ScrollRectUVImageWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<ScrollRectUVImage, ScrollRect>("ScrollRectUVImage");
    r.Function("initMap", &LuaFunctionOf<&ScrollRectUVImage::initMap>);
    r.EndClass();
}
