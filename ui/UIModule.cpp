/*
 * Creates, places, shows and destroys windows, child panels, list cells and head-top HUDs, and
 * makes the cameras and roots they hang from. The four creation functions build a UIState with a
 * new id and pass it to Create, which loads the template, runs the script hooks and calls their
 * placing lambda. Later calls find the record by id in UIDict. Script hooks can destroy the window
 * being handled, so code that runs after them checks it again. Cameras, roots, loaders and
 * material twins are static and outlast a module instance until ResetForTests.
 */
#include "ui/UIModule.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "foundation/IHeadTop.h"
#include "foundation/SceneGraph.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/LoaderTexture.h"
#include "foundation/settings/GameConst.h"
#include "render/effects/LazyEffectPlayer.h"
#include "ui/BatchCanvas.h"
#include "ui/CamFogDisabler.h"
#include "ui/ScreenFitterConfig.h"
#include "ui/ScrollRectLoop.h"
#include "ui/UIController.h"
#include "ui/UILighting.h"
#include "ui/UIState.h"
#include "ui/UIToLuaBridge.h"
#include "ui/WorldTo2DCameraConstraint.h"

#include <algorithm>
#include <stdexcept>

namespace Quern::UI {

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;
using LuaEngine::GameConst;

constexpr const char* kTemplateExtension = ".prefab";

// Filled on first use by the getters below. They are not members, so a new module instance picks
// up the roots that already exist.
Ref<Transform> uiRoot, uiAuxRoot, uiModelRoot, uiMovieRoot, dynamicRoot;
Ref<Engine::RectTransform> numRoot;

int LayerBit(int layer) {
    // Layer 5 gives 32; a layer outside 0..31 gives an empty mask instead of an invalid shift.
    return layer >= 0 && layer < 32 ? 1 << layer : 0;
}

// Every transform of the tree, inactive ones included, whose layer is `from` (any layer when `from` is
// negative) and differs from `to`, gets layer `to`.
void MoveLayer(Transform& t, int from, int to) {
    GameObject& go = t.GetGameObject();
    if ((from < 0 || go.Layer() == from) && go.Layer() != to) {
        go.SetLayer(to);
    }
    // The walk goes on below a node that did not match, so a matching grandchild under a node on
    // another layer is still moved.
    for (int i = 0; i < t.ChildCount(); ++i) {
        MoveLayer(t.GetChild(i), from, to);
    }
}

// Returns the root in the slot, or makes a new one when the slot is empty.
Transform* PlainRoot(Ref<Transform>& slot, std::string_view name) {
    if (Transform* t = slot.Get()) {
        return t;
    }
    Transform& t = GameObject::Create(name).GetTransform();
    slot = &t;
    return &t;
}

// Returns the camera in the slot or builds an orthographic one at the given height. Settings
// changed later, such as the culling mask, survive further calls because an existing camera is
// returned untouched.
Engine::Camera* UICamera(Ref<Engine::Camera>& slot, std::string_view name, float height) {
    if (Engine::Camera* cam = slot.Get()) {
        return cam;
    }
    GameObject& go = GameObject::Create(name);
    if (GameConst::UILayer >= 0) {
        go.SetLayer(GameConst::UILayer);
    }
    go.GetTransform().SetPosition({0, height, 0});
    auto& cam = go.AddComponent<Engine::Camera>();
    go.AddComponent<CamFogDisabler>();
    cam.allowHDR = false;
    cam.allowMSAA = false;
    cam.useOcclusionCulling = false;
    // While the UI layer is unset (negative) the mask is 0 and the camera draws nothing.
    cam.cullingMask = LayerBit(GameConst::UILayer);
    cam.orthographic = true;
    // Clearing depth alone keeps the colours already drawn, so the UI lies over the scene.
    cam.clearFlags = Engine::CameraClearFlags::Depth;
    cam.backgroundColor = Engine::Color::Black();
    cam.nearClipPlane = 0;
    cam.farClipPlane = 20;
    slot = &cam;
    return &cam;
}

// Moves a right anchor out of the side margins of width i. With i = 0.05, 1 becomes 0.95, 0
// becomes 0.05 and 0.5 stays. A shift that would land inside the opposite margin is not made.
float InsetRight(float x, float i) {
    if (x > 1 - i) {
        return x - i < i ? x : x - i;
    }
    return x < i ? x + i : x;
}

// The mirror of InsetRight for the left anchor. With i = 0.05 a child stretched from 0 to 1 ends
// at 0.05 to 0.95, while one pinned to an edge, with both anchors at 0, moves to 0.05 on both and
// keeps its width.
float InsetLeft(float x, float i) {
    if (x < i) {
        return x + i > 1 - i ? x : x + i;
    }
    return x > 1 - i ? x - i : x;
}

} // namespace

UIModule::UIModule() {
    UiBridge = std::make_shared<UIToLuaBridge>();
    UiBridge->InitBridge();
    // The cameras come before the HUD and number roots because InitScreenSpaceCanvas takes
    // Dynamic2DCamera as it stands and does not make it.
    Get2DCamera();
    Get2DAuxCamera();
    GetRoot();
    GetAuxRoot();
    GetModelRoot();
    Enable2DAuxCamera(false);
    Get2DLighting();
    GetNumRoot();
    GetDynamicRoot();
    InitFitScreen();
}

UIModule::~UIModule() = default;

UIModule* UIModule::Module() {
    return Instance.get();
}

// Looks a record up and clears it away when its controller has gone. A returned record is
// therefore either still loading or has a live controller, which the callers rely on after testing
// IsLoading.
UIState* UIModule::GetUI(int uid) {
    auto it = UIDict.find(uid);
    if (it == UIDict.end()) {
        return nullptr;
    }
    if (IsDead(*it->second)) {
        Drop(it);
        return nullptr;
    }
    return it->second.get();
}

// The static form of GetUI: null as well when there is no module.
UIState* UIModule::Live(int uid) {
    UIModule* m = Module();
    return m != nullptr ? m->GetUI(uid) : nullptr;
}

// A loading record has no controller yet, so a missing controller counts as death only once
// loading is over.
bool UIModule::IsDead(const UIState& state) {
    return !state.IsLoading && state.Controller.Get() == nullptr;
}

// Removes a record with its loader and HUD entry and returns the following iterator; the one
// passed in is invalid afterwards.
std::map<int, std::shared_ptr<UIState>>::iterator
UIModule::Drop(std::map<int, std::shared_ptr<UIState>>::iterator it) {
    if (auto& loader = it->second->UIResourceLoader) {
        LoaderFactory::ReleaseLoader(loader, false);
        loader.reset();
    }
    // Must precede the erase below, since the id is read from the record itself.
    _dynamicHudDict.erase(it->first);
    return UIDict.erase(it);
}

void UIModule::DropDeadRecords() {
    for (auto it = UIDict.begin(); it != UIDict.end();) {
        // Drop already returns the next record, so the loop header does not advance.
        it = IsDead(*it->second) ? Drop(it) : std::next(it);
    }
}

// Ids count upwards and are not handed out again, even after a failed creation, so an old id held
// by a script cannot come to mean a new window.
int UIModule::NextId() {
    UIModule* m = Module();
    if (m == nullptr) {
        throw std::runtime_error("the UI module is not created");
    }
    return ++m->_globalId;
}

// Shared path of the creation functions: record, load, script init, placing, activation, then the
// queued callbacks. Returns the id even when a script destroyed the instance on the way, so the id
// alone does not prove that the window exists. A load failure or another exception undoes the
// record and is thrown on.
int UIModule::Create(std::shared_ptr<UIState> state, const std::function<void(UIState&)>& place) {
    // Used without a null test because the callers here have just taken an id from NextId, which
    // throws when there is no module.
    UIModule& m = *Module();
    m.DropDeadRecords();
    const int id = state->ID;
    // A static UI is kept when hidden; SetUIVisible destroys only records without this mark.
    state->IsStaticUI = true;
    // Entered before the load, so code run from OnInitEnd can already look up its own id.
    m.UIDict[id] = state;
    // The instance may be destroyed by its own script calls; creation then ends there.
    auto alive = [&m, id, &state] {
        auto it = m.UIDict.find(id);
        return it != m.UIDict.end() && it->second == state && state->Controller.Get() != nullptr;
    };
    const std::string url = "ui/" + state->PrefabPath + kTemplateExtension;
    try {
        state->UIResourceLoader = LoaderFactory::LoadObject(url, LoaderMode::Sync);
        GameObject* clone = state->UIResourceLoader && state->UIResourceLoader->IsSuccess()
                                ? state->UIResourceLoader->GetClone()
                                : nullptr;
        if (clone == nullptr) {
            throw std::runtime_error("cannot load the UI template \"" + url + "\"");
        }
        std::string name = state->PrefabPath;
        // Slashes separate hierarchy paths, so "bag/main" becomes the object name "bag_main".
        std::replace(name.begin(), name.end(), '/', '_');
        clone->SetName(name);
        state->Controller = &clone->GetOrAddComponent<UIController>();
        state->OnInitEnd();
        if (!alive()) {
            return id;
        }
        // Placing follows OnInitEnd, so init code runs before the object has its final parent.
        place(*state);
        GameObject& go = state->Controller->GetGameObject();
        // Skipping the call when the state already matches avoids a needless activation change.
        if (go.ActiveSelf() != state->OpenWhenFinish) {
            go.SetActive(state->OpenWhenFinish);
        }
        while (alive() && !state->CallbacksWhenFinish.empty()) {
            // Callback and arguments leave their queues together before the call, because the
            // callback may queue more work or destroy the window; alive() is asked again before
            // the next one.
            UIState::Callback callback = std::move(state->CallbacksWhenFinish.front());
            UIState::ObjectArray args = std::move(state->CallbacksArgsWhenFinish.front());
            state->CallbacksWhenFinish.pop_front();
            state->CallbacksArgsWhenFinish.pop_front();
            state->DoCallback(std::move(callback), std::move(args));
        }
    } catch (...) {
        // A failed creation leaves no record, clone or loader behind; the id stays used.
        if (auto it = m.UIDict.find(id); it != m.UIDict.end() && it->second == state) {
            m.UIDict.erase(it);
            m._dynamicHudDict.erase(id);
        }
        if (UIController* controller = state->Controller.Get()) {
            // Reached with a live controller when the failure came after the clone was set up, for
            // example in the placing step.
            Engine::Object::Destroy(&controller->GetGameObject());
        }
        state->Controller = nullptr;
        if (state->UIResourceLoader) {
            LoaderFactory::ReleaseLoader(state->UIResourceLoader, false);
            state->UIResourceLoader.reset();
        }
        throw;
    }
    return id;
}

int UIModule::CreateUIWindow(std::string_view prefabPath, const Engine::LuaTable& luaObj, bool needOpen,
                             int sortOrder) {
    // The script table is cloned, so windows made from the same table do not share state.
    auto state = std::make_shared<UIState>(NextId(), prefabPath, Engine::LuaTable(luaObj.Clone()));
    state->IsWindow = true;
    state->OpenWhenFinish = needOpen;
    state->Order = sortOrder;
    return Create(state, [](UIState& s) {
        GameObject& go = s.Controller->GetGameObject();
        go.GetTransform().SetParent(GetRoot(), true);
        FitScreen(&go);
        // A template without a canvas of its own is still placed, just without camera setup.
        if (auto* canvas = go.GetComponent<Engine::Canvas>()) {
            canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = Get2DCamera();
            canvas->planeDistance = CanvasPlaneDistance;
        }
    });
}

int UIModule::CreateUIChild(std::string_view prefabPath, const Engine::LuaTable& luaObj, int parentUID,
                            std::string_view parentUrl, int x, int y, bool needOpen) {
    auto state = std::make_shared<UIState>(NextId(), prefabPath, Engine::LuaTable(luaObj.Clone()));
    state->IsWindow = false;
    state->OpenWhenFinish = needOpen;
    const std::string url(parentUrl);
    return Create(state, [parentUID, url, x, y](UIState& s) {
        Transform& t = s.Controller->GetTransform();
        // Looked up inside the lambda, after OnInitEnd has run, because that code may have
        // destroyed the parent.
        UIState* parent = parentUID == -1 ? nullptr : Live(parentUID);
        UIController* parentController = parent != nullptr ? parent->Controller.Get() : nullptr;
        if (parentController == nullptr) {
            // -1, or a parent that is gone: the UI root, as nobody's child.
            t.SetParent(GetRoot(), true);
            return;
        }
        Transform* target = url.empty()
                                ? &parentController->GetTransform()
                                : Quern::SceneGraph::GetParaChild(&parentController->GetGameObject(), url);
        t.SetParent(target, true);
        // Reparenting with true keeps the world pose, so the local scale and position have to be
        // set after it.
        t.SetLocalScale(Engine::Vector3::One());
        t.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        // DestroyUI walks this list, so the child goes down with its parent.
        parent->Childs.push_back(s.ID);
    });
}

// Creates a cell for a looping list. The caller gets no id; the new object is handed over through
// the list's tempNewCell.
void UIModule::CreateUILoopCell(std::string_view prefabPath, const Engine::LuaTable& luaObj, int width,
                                int height, ScrollRectLoop* content) {
    auto state = std::make_shared<UIState>(NextId(), prefabPath, Engine::LuaTable(luaObj.Clone()));
    state->IsWindow = false;
    state->OpenWhenFinish = true;
    // Held as a reference because the cell's own init code may destroy the list before the cell is
    // placed.
    Ref<ScrollRectLoop> list(content);
    Create(state, [list, width, height](UIState& s) {
        GameObject& go = s.Controller->GetGameObject();
        auto& layout = go.AddComponent<Engine::LayoutElement>();
        // Zero means no wish: the layout element keeps its default preferred size.
        if (width != 0) {
            layout.preferredWidth = static_cast<float>(width);
        }
        if (height != 0) {
            layout.preferredHeight = static_cast<float>(height);
        }
        if (ScrollRectLoop* loop = list.Get()) {
            loop->tempNewCell = &go;
        }
    });
}

int UIModule::CreateToplogo(std::string_view prefabPath, const Engine::LuaTable& luaObj,
                            Engine::Component* entityController, float x, float y) {
    // Tested before an id is taken or a template loaded, so a bad call leaves nothing to undo.
    if (entityController == nullptr || entityController->WasDestroyed() ||
        dynamic_cast<IHeadTop*>(entityController) == nullptr) {
        throw std::invalid_argument("CreateToplogo needs a live entity controller");
    }
    auto state = std::make_shared<UIState>(NextId(), prefabPath, Engine::LuaTable(luaObj.Clone()));
    state->IsWindow = false;
    state->OpenWhenFinish = true;
    Ref<Engine::Component> entity(entityController);
    return Create(state, [entity, x, y](UIState& s) {
        GameObject& go = s.Controller->GetGameObject();
        Transform& t = go.GetTransform();
        Transform* root = GetDynamicRoot();
        t.SetParent(root, true);
        // EnableLogo(false) moves the dynamic root to the hide layer. A HUD made in that state has
        // to join it there, or it would show up alone.
        if (GameConst::UIHideLayer >= 0 && root->GetGameObject().Layer() == GameConst::UIHideLayer) {
            Quern::SceneGraph::SetLayerRecursively(&t, GameConst::UIHideLayer);
        }
        auto& constraint = go.GetOrAddComponent<WorldTo2DCameraConstraint>();
        // The entity may have gone while the template was initialised; the HUD is then made
        // without being tied to it.
        if (auto* e = dynamic_cast<IHeadTop*>(entity.Get())) {
            e->SetHeadTopUI(s.ID);
            constraint.target = e->HeadTopAnchor();
        }
        constraint.targetCamera = Engine::CameraList::RigMain();
        constraint.orthoCamera = Get2DCamera();
        constraint.offset = {x, y, 10};
        constraint.offscreenThreasholdW = {-0.1f, 1.1f};
        constraint.offscreenThreasholdH = {-0.2f, 1.0f};
        constraint.offScreenMode = OFFSCREEN_MODE::AutoHide;
        t.SetLocalScale(Engine::Vector3::One());
        // SortHud and ScaleHideUI reach the constraint through this entry.
        Module()->_dynamicHudDict[s.ID] = &constraint;
    });
}

// Shows or closes a window by id. Hiding a window that is not static also destroys it.
void UIModule::SetUIVisible(int uid, bool visible) {
    UIState* s = Live(uid);
    if (s == nullptr) {
        return;
    }
    if (s->IsLoading) {
        // Only noted while loading; Create applies it once the window is placed.
        s->OpenWhenFinish = visible;
        return;
    }
    // A copy of the reference, since OnOpen runs code that may destroy the window and its record.
    Ref<UIController> controller = s->Controller;
    if (visible) {
        controller->OnOpen();
        if (controller) {
            BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(controller->GetTransform(), true, true);
        }
        return;
    }
    BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(controller->GetTransform(), false, false);
    if (controller->GetGameObject().ActiveSelf()) {
        controller->OnClose();
    }
    // Looked up again because OnClose may already have destroyed the window, which leaves the old
    // pointer dangling.
    if (s = Live(uid); s != nullptr && !s->IsStaticUI) {
        DestroyUI(uid);
    }
}

// Hides by scaling to zero instead of deactivating, so the object stays active. Only an isHide of
// 1 hides; other values restore scale 1.
void UIModule::ScaleHideUI(int uid, int isHide) {
    UIState* s = Live(uid);
    if (s == nullptr || s->IsLoading) {
        return;
    }
    Transform& t = s->Controller->GetTransform();
    const float scale = isHide == 1 ? 0.0f : 1.0f;
    t.SetLocalScale({scale, scale, scale});
    BrixFramework::EffectSystem::LazyEffectPlayer::EnableAll(t, isHide != 1, true);
    auto& huds = Module()->_dynamicHudDict;
    // A HUD's constraint is told as well, since it controls the visibility of the same object.
    if (auto it = huds.find(uid); it != huds.end()) {
        if (WorldTo2DCameraConstraint* constraint = it->second.Get()) {
            constraint->SetScaleHide(isHide == 1);
        }
    }
}

// Hides by moving nodes between the UI layer and the hide layer, which leaves scale and active
// state alone.
void UIModule::SetUIHide(int uid, bool isHide) {
    UIState* s = Live(uid);
    if (s == nullptr || s->IsLoading) {
        return;
    }
    const int from = isHide ? GameConst::UILayer : GameConst::UIHideLayer;
    const int to = isHide ? GameConst::UIHideLayer : GameConst::UILayer;
    Transform& t = s->Controller->GetTransform();
    // A root that is not on the source layer is already switched or was put elsewhere on purpose
    // of the layout, so the call does nothing; the same goes for an unset layer.
    if (from < 0 || to < 0 || t.GetGameObject().Layer() != from) {
        return;
    }
    MoveLayer(t, from, to);
}

// Destroys a window after its children and gives its loader back. An unknown id is ignored, so a
// child that was destroyed earlier may remain in its parent's list.
void UIModule::DestroyUI(int uid) {
    UIModule* m = Module();
    if (m == nullptr) {
        return;
    }
    auto it = m->UIDict.find(uid);
    if (it == m->UIDict.end()) {
        return;
    }
    // This shared copy keeps the record alive while the nested calls below erase entries from
    // UIDict.
    std::shared_ptr<UIState> s = it->second;
    m->_dynamicHudDict.erase(uid);
    if (UIController* controller = s->Controller.Get()) {
        // Iterates over a copy, because destroying a child may run code that changes the parent's
        // list.
        const std::vector<int> childs = s->Childs;
        for (int child : childs) {
            DestroyUI(child);
        }
        // Fetched again: destroying the children may have taken this window with them.
        if ((controller = s->Controller.Get()) != nullptr) {
            controller->clear();
            Engine::Object::Destroy(&controller->GetGameObject());
        }
    }
    // A record whose object went by other means also gives its loader back.
    if (s->UIResourceLoader) {
        LoaderFactory::ReleaseLoader(s->UIResourceLoader, false);
        s->UIResourceLoader.reset();
    }
    s->LuaObj = Engine::LuaTable();
    s->Controller = nullptr;
    // The earlier iterator may be stale by now, so the id is searched anew and erased only if it
    // still names this record.
    if (it = m->UIDict.find(uid); it != m->UIDict.end() && it->second == s) {
        m->UIDict.erase(it);
    }
}

// Orders the HUDs by the depth of their targets as seen from the main camera, using sibling order,
// in which later siblings draw over earlier ones.
void UIModule::SortHud() {
    UIModule* m = Module();
    if (m == nullptr) {
        return;
    }
    // The list holds raw pointers from the last call, so it is emptied even when no camera is
    // found.
    m->_zList.clear();
    Engine::Camera* main = Engine::CameraList::RigMain();
    if (main == nullptr) {
        return;
    }
    const Engine::Matrix4x4 toCamera = main->WorldToCameraMatrix();
    for (auto& [id, ref] : m->_dynamicHudDict) {
        WorldTo2DCameraConstraint* constraint = ref.Get();
        Transform* target = constraint != nullptr ? constraint->target.Get() : nullptr;
        if (target == nullptr) {
            continue;
        }
        constraint->floatZ = toCamera.MultiplyPoint3x4(target->Position()).z;
        m->_zList.push_back(constraint);
    }
    // Ascending order: depths of -30 and -5 give sibling indexes 0 and 1. The stable sort keeps
    // equal depths in the order they were gathered, so such HUDs do not swap places at random.
    std::stable_sort(m->_zList.begin(), m->_zList.end(),
                     [](const auto* a, const auto* b) { return a->floatZ < b->floatZ; });
    for (size_t i = 0; i < m->_zList.size(); ++i) {
        m->_zList[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
}

// Hands a battle number to the callback, from the pool when possible and otherwise as a new clone.
// The callback may receive null when cloning fails.
void UIModule::GetNum(const std::function<void(GameObject*)>& callback) {
    UIModule* m = Module();
    GameObject* num = nullptr;
    // Pooled numbers may have been destroyed since they were given back; such entries are popped
    // and skipped until a live one turns up.
    while (m != nullptr && num == nullptr && !m->NumDict.empty()) {
        num = m->NumDict.top().Get();
        m->NumDict.pop();
    }
    if (num == nullptr) {
        // Loaded once and kept, so later clones need no new load.
        if (!BattleNumberLoader) {
            BattleNumberLoader = LoaderFactory::LoadObject(BattleNumberPrefab, LoaderMode::Sync);
        }
        num = BattleNumberLoader->GetClone();
        if (num != nullptr) {
            num->GetTransform().SetParent(GetNumRoot() != nullptr ? &GetNumRoot()->GetTransform() : nullptr,
                                          true);
        }
    }
    if (callback) {
        callback(num);
    }
}

void UIModule::GiveNum(GameObject* num) {
    UIModule* m = Module();
    if (m == nullptr || num == nullptr) {
        return;
    }
    // A pooled number stays active and under its parent, hidden only by its zero scale. Whoever
    // takes it out again has to set the scale.
    num->GetTransform().SetLocalScale(Engine::Vector3::Zero());
    m->NumDict.push(num);
}

void UIModule::ClearNum() {
    if (Engine::RectTransform* root = GetNumRoot()) {
        Quern::SceneGraph::ClearChild(&root->GetTransform());
    }
    if (UIModule* m = Module()) {
        // Emptied together with the children, so GetNum does not have to dig through references to
        // destroyed numbers.
        m->NumDict = {};
    }
}

void UIModule::EnableNum(bool enabled) {
    if (Engine::RectTransform* root = GetNumRoot()) {
        root->GetGameObject().SetActive(enabled);
    }
}

std::shared_ptr<LoaderBase> UIModule::SetImageSprite(Engine::Image* img, std::string_view atlasPath,
                                                     std::string_view spriteName, bool isAsync) {
    // The load may finish after the image is destroyed, so the callback holds a reference it can
    // test.
    Ref<Engine::Image> image(img);
    const std::string name(spriteName);
    return LoaderFactory::LoadAtlas(
        "UI/GUIRes/" + std::string(atlasPath) + ".png", isAsync ? LoaderMode::Async : LoaderMode::Sync,
        [image, name](bool isOk, LoaderBase& loader) {
            auto* atlas = dynamic_cast<LoaderAtlas*>(&loader);
            Engine::Sprite* sprite = atlas != nullptr ? atlas->GetSprite(name) : nullptr;
            // On a failed load or an unknown sprite name the image keeps the sprite it has.
            if (isOk && image && sprite != nullptr) {
                image->SetSprite(sprite);
            }
        });
}

std::shared_ptr<LoaderBase> UIModule::SetRawImageTexture(Engine::RawImage* img, std::string_view path,
                                                         bool isAsync) {
    // Without bundle loading the texture is left alone and the caller gets a null loader.
    if (!GameConst::IsLoadFromBundle()) {
        return nullptr;
    }
    Ref<Engine::RawImage> image(img);
    return LoaderFactory::LoadTexture("UI/GUIRes/" + std::string(path) + ".png",
                                      isAsync ? LoaderMode::Async : LoaderMode::Sync,
                                      [image](bool, LoaderBase& loader) {
                                          if (image && loader.HasResult()) {
                                              image->SetTexture(loader.ResultAs<Engine::Texture2D>());
                                          }
                                      });
}

BrixFramework::EffectSystem::LazyEffectPlayer* UIModule::PlayUIEffect(GameObject* go,
                                                                      std::string_view effPath) {
    using BrixFramework::EffectSystem::LazyEffectPlayer;
    if (go == nullptr) {
        return nullptr;
    }
    auto* player = go->GetComponent<LazyEffectPlayer>();
    if (player == nullptr) {
        player = &go->AddComponent<LazyEffectPlayer>();
        // A player made here starts only on request; one already on the object keeps its own
        // setting.
        player->PlayOnEnable = false;
    }
    // An empty path plays the effect the player is already set up with.
    if (effPath.empty()) {
        player->PlayEffect();
    } else {
        player->PlayNamedEffect(effPath);
    }
    return player;
}

void UIModule::ClosePatchUI() {
    if (ClosePatchUIHook) {
        ClosePatchUIHook();
    }
}

int UIModule::getUIGameobjects(int uid) {
    UIState* s = Live(uid);
    UIController* controller = s != nullptr ? s->Controller.Get() : nullptr;
    return controller != nullptr ? controller->getGameObjCount(nullptr) : 0;
}

int UIModule::getUIRaycast(int uid) {
    UIState* s = Live(uid);
    UIController* controller = s != nullptr ? s->Controller.Get() : nullptr;
    return controller != nullptr ? controller->getRaycastCount(nullptr) : 0;
}

Engine::Camera* UIModule::Get2DCamera() {
    return UICamera(Dynamic2DCamera, "2DCamera", 100);
}

Engine::Camera* UIModule::Get2DAuxCamera() {
    return UICamera(Dynamic2DAuxCamera, "2DAuxCamera", 200);
}

// Switches drawing and input together, so a UI that is not drawn cannot be clicked. The camera
// slot is read directly and no camera is made here.
void UIModule::Enable2DCamera(bool enable) {
    if (Engine::Camera* cam = Dynamic2DCamera.Get()) {
        cam->SetEnabled(enable);
    }
    SetUITouchEnable(GetRoot(), enable);
}

void UIModule::Enable2DAuxCamera(bool enable) {
    if (Engine::Camera* cam = Dynamic2DAuxCamera.Get()) {
        cam->SetEnabled(enable);
    }
    SetUITouchEnable(GetAuxRoot(), enable);
}

bool UIModule::Is2DCamEnabled() {
    Engine::Camera* cam = Dynamic2DCamera.Get();
    return cam != nullptr && cam->IsEnabled();
}

bool UIModule::Is2DAuxCamEnabled() {
    Engine::Camera* cam = Dynamic2DAuxCamera.Get();
    return cam != nullptr && cam->IsEnabled();
}

bool UIModule::IsLayerActive(int layer) {
    // The mask keeps the shift within 0..31, so layer 33 tests bit 1.
    return (Get2DCamera()->cullingMask & (1 << (layer & 31))) != 0;
}

void UIModule::SetLayerActive(int layer, bool active) {
    if (layer < 0) {
        return;
    }
    const int bit = 1 << (layer & 31);
    // Both cameras change together; for layer 5 the bit is 32, set with an or and cleared with an
    // and of its complement.
    for (Engine::Camera* cam : {Get2DCamera(), Get2DAuxCamera()}) {
        cam->cullingMask = active ? cam->cullingMask | bit : cam->cullingMask & ~bit;
    }
}

// Blocks input below a root by giving it a CanvasGroup that lets raycasts through, and removes
// that group to allow input again.
void UIModule::SetUITouchEnable(Transform* root, bool isEnable) {
    if (root == nullptr) {
        return;
    }
    GameObject& go = root->GetGameObject();
    if (!isEnable) {
        go.GetOrAddComponent<Engine::CanvasGroup>().blocksRaycasts = false;
    } else if (auto* group = go.GetComponent<Engine::CanvasGroup>()) {
        group->blocksRaycasts = true;
        // Destroyed at once, so a disable call in the same frame does not find and reuse a group
        // that is about to vanish.
        Engine::Object::DestroyImmediate(group);
    }
}

UILighting* UIModule::Get2DLighting() {
    GameObject& go = Get2DCamera()->GetGameObject();
    if (auto* lighting = go.GetComponent<UILighting>()) {
        return lighting;
    }
    auto& lighting = go.AddComponent<UILighting>();
    // Added switched off: a UILightingOverride enables it through the canvas camera while its
    // window is open.
    lighting.SetEnabled(false);
    return &lighting;
}

Transform* UIModule::GetRoot() {
    return PlainRoot(uiRoot, "UIRoot");
}

Transform* UIModule::GetAuxRoot() {
    return PlainRoot(uiAuxRoot, "UIAuxRoot");
}

Transform* UIModule::GetModelRoot() {
    return PlainRoot(uiModelRoot, "UIModelRoot");
}

Transform* UIModule::GetMovieRoot() {
    return PlainRoot(uiMovieRoot, "UIMovieRoot");
}

Transform* UIModule::GetDynamicRoot() {
    if (Transform* t = dynamicRoot.Get()) {
        return t;
    }
    GameObject& go = GameObject::Create("DynamicUIRoot");
    // The order of -100 puts the HUD canvas below the number canvas, which uses 0.
    InitScreenSpaceCanvas(&go, -100);
    go.AddComponent<BatchCanvas>();
    dynamicRoot = &go.GetTransform();
    return dynamicRoot.Get();
}

Engine::RectTransform* UIModule::GetNumRoot() {
    if (Engine::RectTransform* rt = numRoot.Get()) {
        return rt;
    }
    numRoot = InitScreenSpaceCanvas(&GameObject::Create("NumRoot"), 0);
    return numRoot.Get();
}

// Sets an object up as a canvas drawn by the 2D camera and scaled against 1920 by 1080. Existing
// components are reused and overwritten. The parameter hides the file-level uiRoot inside this
// function.
Engine::RectTransform* UIModule::InitScreenSpaceCanvas(GameObject* uiRoot, int sortingOrder) {
    if (uiRoot == nullptr) {
        return nullptr;
    }
    if (GameConst::UILayer >= 0) {
        uiRoot->SetLayer(GameConst::UILayer);
    }
    auto& canvas = uiRoot->GetOrAddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = Dynamic2DCamera;
    canvas.planeDistance = CanvasPlaneDistance;
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = uiRoot->GetOrAddComponent<Engine::CanvasScaler>();
    scaler.uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    return &Engine::RectTransform::Of(*uiRoot);
}

void UIModule::EnableUI(bool enabled) {
    GetRoot()->GetGameObject().SetActive(enabled);
}

void UIModule::EnableMovieUI(bool enabled) {
    GetMovieRoot()->GetGameObject().SetActive(enabled);
}

// Disables the canvas alone, so the HUD objects below stay active.
void UIModule::SetEnableDynamicUI(bool enable) {
    if (auto* canvas = GetDynamicRoot()->GetGameObject().GetComponent<Engine::Canvas>()) {
        canvas->SetEnabled(enable);
    }
}

void UIModule::EnableLogo(bool enabled) {
    const int layer = enabled ? GameConst::UILayer : GameConst::UIHideLayer;
    if (layer >= 0) {
        // A source of -1 takes nodes from any layer, so after either call the whole HUD tree is on
        // one layer. CreateToplogo reads the root's layer to match later HUDs to it.
        MoveLayer(*GetDynamicRoot(), -1, layer);
    }
}

void UIModule::InitFitScreen() {
    const int height = Engine::Screen::Height();
    // The whole-number quotient must exceed 1: 1920 by 1080 gives 1 and leaves the flag off, 2400
    // by 1080 gives 2 and sets it. The height test prevents a division by zero.
    matchHeight = height > 0 && Engine::Screen::Width() / height > 1;
}

// Adapts a window to wide screens and side margins. AdjustImmutable on the window stops the inset
// but not the height matching; on a child it exempts that child alone.
void UIModule::FitScreen(GameObject* window) {
    if (window == nullptr) {
        return;
    }
    const auto* config = window->GetComponent<ScreenFitterConfig>();
    const bool immutable = config != nullptr && config->AdjustImmutable;
    const bool hide = config != nullptr && config->HideMode;
    const bool inset = !immutable && landscapeIndents > 0;
    if (!matchHeight && !inset) {
        return;
    }
    // In hide mode the window is inactive while its scaler and anchors change, and it is activated
    // again afterwards.
    if (hide) {
        window->SetActive(false);
    }
    if (matchHeight) {
        if (auto* scaler = window->GetComponent<Engine::CanvasScaler>();
            scaler != nullptr && scaler->matchWidthOrHeight != 1) {
            // At 1 the scale follows the height alone, so extra screen width becomes extra canvas
            // width.
            scaler->matchWidthOrHeight = 1;
        }
    }
    if (inset) {
        const float i = landscapeIndents;
        Transform& t = window->GetTransform();
        // Only direct children move; deeper objects follow through their parents' rectangles.
        for (int c = 0; c < t.ChildCount(); ++c) {
            GameObject& child = t.GetChild(c).GetGameObject();
            const auto* childConfig = child.GetComponent<ScreenFitterConfig>();
            auto* rt = child.GetComponent<Engine::RectTransform>();
            if ((childConfig != nullptr && childConfig->AdjustImmutable) || rt == nullptr) {
                continue;
            }
            Engine::Vector2 max = rt->AnchorMax();
            Engine::Vector2 min = rt->AnchorMin();
            max.x = InsetRight(max.x, i);
            min.x = InsetLeft(min.x, i);
            rt->SetAnchorMax(max);
            rt->SetAnchorMin(min);
        }
    }
    if (hide) {
        // Leaves the window active even if it was not before; during creation, Create then sets
        // the wanted state.
        window->SetActive(true);
    }
}

namespace {

constexpr const char* kGreyKeyword = "MAKE_COLOR_GRAY";

// The twins made by the grey switch; they live for the process.
std::vector<std::shared_ptr<Engine::Material>> greyTwins;

// Null both for an unknown material and for an entry whose material has been destroyed.
Engine::Material* Find(const std::map<int, Ref<Engine::Material>>& map, const Engine::Material& key) {
    auto it = map.find(key.GetInstanceID());
    return it != map.end() ? it->second.Get() : nullptr;
}

} // namespace

// Returns the material to swap in for the wanted state, making a twin on first use. Null means
// that there is nothing to swap: no material was given or it already has that state.
Engine::Material* UIModule::getGrayMaterial(Engine::Material* imgMaterial, bool isGray) {
    if (imgMaterial == nullptr || imgMaterial->IsKeywordEnabled(kGreyKeyword) == isGray) {
        return nullptr;
    }
    auto& forward = isGray ? Default2Gray : Gray2Default;
    auto& backward = isGray ? Gray2Default : Default2Gray;
    if (Engine::Material* twin = Find(forward, *imgMaterial)) {
        return twin;
    }
    // The copy takes the properties as they are now. Later changes reach it only if the writer
    // also updates the twin from GetGreySwitchMaterial, as the progress widgets do.
    auto copy = std::make_shared<Engine::Material>(*imgMaterial);
    if (isGray) {
        copy->EnableKeyword(kGreyKeyword);
    } else {
        copy->DisableKeyword(kGreyKeyword);
    }
    // Recorded both ways: if material 7 gets grey twin 8, Default2Gray maps 7 to 8 and
    // Gray2Default maps 8 to 7, so switching back finds the original instead of copying again.
    forward[imgMaterial->GetInstanceID()] = copy.get();
    backward[copy->GetInstanceID()] = imgMaterial;
    greyTwins.push_back(copy);
    return copy.get();
}

void UIModule::SetImageGrey(Engine::Image* img, int flag) {
    if (img == nullptr) {
        return;
    }
    // The material and both shaders are fetched together, once, on the first call.
    if (!UI2GreyMatLoader) {
        UI2GreyMatLoader = LoaderFactory::LoadFile("Shaders/UI2Grey.mat", LoaderMode::Sync);
        UICustomeShader = Engine::Shader::Find("BrixShader/UI/UIDefault");
        UIDefaultShader = Engine::Shader::Find("UI/Default");
    }
    auto* greyMaterial = UI2GreyMatLoader->ResultAs<Engine::Material>();
    // An image on the stock UI shader first moves to the shared loaded material, whatever the
    // flag, and the grey switch then works on that one.
    if (greyMaterial != nullptr && UIDefaultShader &&
        img->GetMaterial().GetShader() == UIDefaultShader.Get()) {
        // Without the grey-capable shader the loaded material keeps its own.
        if (UICustomeShader) {
            greyMaterial->SetShader(UICustomeShader.Get());
        }
        img->SetMaterial(greyMaterial);
    }
    if (Engine::Material* twin = getGrayMaterial(&img->GetMaterial(), flag > 0)) {
        img->SetMaterial(twin);
    }
}

void UIModule::SetObjectGray(GameObject* obj, int flag) {
    if (obj == nullptr) {
        return;
    }
    // With true, images on inactive children are switched too, so they have the right look when
    // shown later.
    for (Engine::Image* img : obj->GetComponentsInChildren<Engine::Image>(true)) {
        SetImageGrey(img, flag);
    }
}

// Finds the existing counterpart in either direction and does not make one, so materials that were
// never switched give null.
Engine::Material* UIModule::GetGreySwitchMaterial(Engine::Material* mat) {
    if (mat == nullptr) {
        return nullptr;
    }
    if (Engine::Material* twin = Find(Default2Gray, *mat)) {
        return twin;
    }
    return Find(Gray2Default, *mat);
}

void UIModule::ResetForTests() {
    Instance.reset();
    UiBridge.reset();
    landscapeIndents = 0;
    matchHeight = false;
    Dynamic2DCamera = nullptr;
    Dynamic2DAuxCamera = nullptr;
    // These references live outside the instance; left set, they would hand a new module the roots
    // of the one before.
    uiRoot = uiAuxRoot = uiModelRoot = uiMovieRoot = dynamicRoot = nullptr;
    numRoot = nullptr;
    BattleNumberLoader.reset();
    ClosePatchUIHook = nullptr;
    UI2GreyMatLoader.reset();
    UICustomeShader = nullptr;
    UIDefaultShader = nullptr;
    Default2Gray.clear();
    Gray2Default.clear();
    greyTwins.clear();
}

// Replaces the drag item: the old copy is destroyed, then the given object is copied onto the drag
// canvas. Null just ends the drag, and an object without a UIController leaves no drag item.
void UIModule::SetDragItem(GameObject* value) {
    if (GameObject* old = _dragItem.Get()) {
        Engine::Object::Destroy(old);
        _dragUIID = -1;
    }
    _dragItem = nullptr;
    GameObject* copy = nullptr;
    if (value != nullptr) {
        UIController* controller = value->GetComponent<UIController>();
        if (controller == nullptr) {
            return;
        }
        // The id comes from the original, so DragUIController returns the controller of the window
        // dragged from and not that of the copy.
        _dragUIID = controller->ID();
        copy = &Engine::Template::Instantiate(*value);
    }
    _dragItem = copy;
    // Made once and kept for later drags, and built again if it has been destroyed.
    if (!DragCanvas) {
        GameObject& root = GameObject::Create("DragRoot");
        if (GameConst::UILayer >= 0) {
            root.SetLayer(GameConst::UILayer);
        }
        root.GetOrAddComponent<Engine::GraphicRaycaster>();
        auto& canvas = root.GetOrAddComponent<Engine::Canvas>();
        canvas.renderMode = Engine::RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = Get2DCamera();
        canvas.planeDistance = CanvasPlaneDistance;
        canvas.SetSortingOrder(99);
        root.GetTransform().SetParent(GetRoot(), true);
        DragCanvas = &Engine::RectTransform::Of(root);
    }
    if (copy != nullptr) {
        Transform& t = copy->GetTransform();
        // The world position is kept, so the copy starts where the original is; scale is then
        // reset to 1 and local z to 0, which puts it on the canvas plane.
        t.SetParent(&DragCanvas->GetTransform(), true);
        t.SetLocalScale({1, 1, 1});
        const Engine::Vector3 local = t.LocalPosition();
        t.SetLocalPosition({local.x, local.y, 0});
    }
}

UIController* UIModule::DragUIController() {
    // The id counts only while a drag item exists, since it can outlast a copy destroyed by other
    // means.
    UIState* state = _dragItem ? GetUI(_dragUIID) : nullptr;
    return state != nullptr ? state->Controller.Get() : nullptr;
}

} // namespace Quern::UI

namespace {

// Windows belong to scripts: they close while the script state is open.
const bool resetRegistered = Engine::ResetRegistry::Add(
    "Quern::UI::UIModule", [] { Quern::UI::UIModule::ResetForTests(); },
    Engine::ResetPhase::BeforeScriptClose);

} // namespace
