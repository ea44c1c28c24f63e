#pragma once

#include "engine/core/Ref.h"
#include "engine/script/LuaTable.h"

#include <functional>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Transform;
class Component;
class Material;
class Shader;
} // namespace Engine

namespace Quern {
class LoaderBase;
} // namespace Quern

namespace BrixFramework::EffectSystem {
class LazyEffectPlayer;
}

class ScrollRectLoop;
class WorldTo2DCameraConstraint;

namespace Quern::UI {

class IUIBridge;
class UIController;
class UIState;
class UILighting;

// The window manager, one per process: every UI instance by id, the UI roots and the two UI cameras.
class UIModule {
public:
    static inline std::shared_ptr<UIModule> Instance;
    static inline std::shared_ptr<IUIBridge> UiBridge;

    // Builds the UI bridge, then the cameras and roots.
    UIModule();
    ~UIModule();
    UIModule(const UIModule&) = delete;
    UIModule& operator=(const UIModule&) = delete;

    void Init() {}
    void UnInit() {}

    std::map<int, std::shared_ptr<UIState>> UIDict;
    std::stack<Engine::Ref<Engine::GameObject>> NumDict;

    // Creation; each returns once the instance is loaded, initialised and placed. A template that does
    // not load throws, after its record has been removed again.
    static int CreateUIWindow(std::string_view prefabPath, const Engine::LuaTable& luaObj, bool needOpen,
                              int sortOrder);
    // parentUID -1, or an id that is not a live instance, places the clone under the UI root as nobody's
    // child.
    static int CreateUIChild(std::string_view prefabPath, const Engine::LuaTable& luaObj, int parentUID,
                             std::string_view parentUrl, int x, int y, bool needOpen);
    static void CreateUILoopCell(std::string_view prefabPath, const Engine::LuaTable& luaObj, int width,
                                 int height, ScrollRectLoop* content);
    // `entity` is a component that carries head-top UI (`IHeadTop`, an entity controller); throws for none,
    // before an id is used.
    static int CreateToplogo(std::string_view prefabPath, const Engine::LuaTable& luaObj,
                             Engine::Component* entity, float x, float y);

    // Life cycle by id; unknown ids are ignored.
    UIState* GetUI(int uid);
    static void SetUIVisible(int uid, bool visible);
    static void ScaleHideUI(int uid, int isHide);
    static void SetUIHide(int uid, bool isHide);
    static void DestroyUI(int uid);
    static void SortHud();

    // Battle-number pool.
    static inline const std::string BattleNumberPrefab = "ui/System/Battle/Num/BattleNum.prefab";
    static inline std::shared_ptr<LoaderBase> BattleNumberLoader;
    static void GetNum(const std::function<void(Engine::GameObject*)>& callback);
    static void GiveNum(Engine::GameObject* num);
    static void ClearNum();
    static void EnableNum(bool enabled);

    // Helpers.
    static std::shared_ptr<LoaderBase> SetImageSprite(Engine::Image* img, std::string_view atlasPath,
                                                      std::string_view spriteName, bool isAsync);
    static std::shared_ptr<LoaderBase> SetRawImageTexture(Engine::RawImage* img, std::string_view path,
                                                          bool isAsync);
    static BrixFramework::EffectSystem::LazyEffectPlayer* PlayUIEffect(Engine::GameObject* go,
                                                                       std::string_view effPath);
    // Set by the start-up behaviour: closes its patch screen.
    static inline std::function<void()> ClosePatchUIHook;
    static void ClosePatchUI();

    // Diagnostics.
    static int getUIDrawCall() { return 0; }
    static int getUITriangles() { return 0; }
    static int getUIGameobjects(int uid);
    static int getUIRaycast(int uid);
    static float getUIOverdraw(bool /*destroy*/) { return 0; }

    // Roots, cameras and screen fitting.
    static inline float landscapeIndents = 0;
    static inline bool matchHeight = false;
    static constexpr float CanvasPlaneDistance = 10;
    static inline Engine::Ref<Engine::Camera> Dynamic2DCamera;
    static inline Engine::Ref<Engine::Camera> Dynamic2DAuxCamera;

    static Engine::Camera* Get2DCamera();
    static Engine::Camera* Get2DAuxCamera();
    static void Enable2DCamera(bool enable);
    static void Enable2DAuxCamera(bool enable);
    static bool Is2DCamEnabled();
    static bool Is2DAuxCamEnabled();
    static bool IsLayerActive(int layer);
    static void SetLayerActive(int layer, bool active);
    static void SetUITouchEnable(Engine::Transform* root, bool isEnable);
    static UILighting* Get2DLighting();

    static Engine::Transform* GetRoot();
    static Engine::Transform* GetAuxRoot();
    static Engine::Transform* GetModelRoot();
    static Engine::Transform* GetMovieRoot();
    static Engine::Transform* GetDynamicRoot();
    static Engine::RectTransform* GetNumRoot();
    static Engine::RectTransform* InitScreenSpaceCanvas(Engine::GameObject* uiRoot, int sortingOrder);

    static void EnableUI(bool enabled);
    static void EnableMovieUI(bool enabled);
    static void SetEnableDynamicUI(bool enable);
    static void EnableLogo(bool enabled);

    static void InitFitScreen();
    static void FitScreen(Engine::GameObject* window);

    // Grey switch: each material gets at most one twin with the grey keyword flipped, kept for the process.
    static inline std::shared_ptr<LoaderBase> UI2GreyMatLoader;
    static inline Engine::Ref<Engine::Shader> UICustomeShader;
    static inline Engine::Ref<Engine::Shader> UIDefaultShader;
    // By the material's instance id; each twin pair is in both maps, one way round in each.
    static inline std::map<int, Engine::Ref<Engine::Material>> Default2Gray;
    static inline std::map<int, Engine::Ref<Engine::Material>> Gray2Default;
    static void SetImageGrey(Engine::Image* img, int flag);
    static void SetObjectGray(Engine::GameObject* obj, int flag);
    // The twin to switch to; null when the material already is in the wanted state.
    static Engine::Material* getGrayMaterial(Engine::Material* imgMaterial, bool isGray);
    // The other member of the material's twin pair, or null.
    static Engine::Material* GetGreySwitchMaterial(Engine::Material* mat);

    // Drag copy: at most one, a clone of a window's object on the drag root (made on first use).
    Engine::Ref<Engine::RectTransform> DragCanvas;
    Engine::GameObject* DragItem() const { return _dragItem.Get(); }
    // Removes the current copy; copies `value` when it carries a window controller.
    void SetDragItem(Engine::GameObject* value);
    // The controller of the window the current copy was made from, or null.
    UIController* DragUIController();

    // Back to the state after the static initialiser: no module, no roots, cameras or loaders.
    static void ResetForTests();

private:
    static UIModule* Module();
    static UIState* Live(int uid);
    static int NextId();
    // The common creation steps; `place` is the placement step of the kind.
    static int Create(std::shared_ptr<UIState> state, const std::function<void(UIState&)>& place);
    // A record whose object was destroyed by other means is dead: it is removed at the next look-up, or
    // at the next creation, and its loader released.
    static bool IsDead(const UIState& state);
    std::map<int, std::shared_ptr<UIState>>::iterator
    Drop(std::map<int, std::shared_ptr<UIState>>::iterator it);
    void DropDeadRecords();

    std::map<int, Engine::Ref<WorldTo2DCameraConstraint>> _dynamicHudDict;
    Engine::Ref<Engine::GameObject> _dragItem;
    int _dragUIID = 0;
    std::vector<WorldTo2DCameraConstraint*> _zList;
    int _globalId = 0;
};

} // namespace Quern::UI
