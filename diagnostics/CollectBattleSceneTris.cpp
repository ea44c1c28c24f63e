/*
 * Runs a chain of scene loads, one at a time. Awake reads the list from the scripts, Start begins
 * the chain, and NextScene loads the scene at posIndex and starts ShootScene, which takes four
 * shots, advances posIndex and calls NextScene again. Past the end of the list the object destroys
 * itself, and OnDestroy writes the collected rows. An empty list therefore ends at once with a
 * table of headings only.
 */
#include "diagnostics/CollectBattleSceneTris.h"

#include "diagnostics/CameraDrawStats.h"
#include "diagnostics/DiagnosticsFile.h"
#include "diagnostics/SceneOnlyView.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/AsciiCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaState.h"
#include "scripthost/LuaModule.h"

#include <algorithm>
#include <charconv>
#include <lua.hpp>

namespace {

// The text of a table field or list entry as the scripts wrote it.
std::string TextAt(lua_State* L, int index) {
    // lua_tolstring turns a number into a string in its stack slot, so numeric and string fields
    // both arrive as text; nil gives an empty string.
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return text != nullptr ? std::string(text, size) : std::string();
}

// The whole text has to be consumed: as an int "12" passes, while "12.5" stops at the point and
// throws. Empty text throws too, so a missing id is an error, whereas a missing scene_path just
// stays empty.
template <class T> T Parse(const std::string& text, std::string_view what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw Engine::LuaException("Game.getResTownSceneData: " + std::string(what) +
                                   " is not a number: " + text);
    }
    return value;
}

// The battle scenes of "Game.getResTownSceneData": {id, scene_path, origin_point = {x, y, z}} each.
std::vector<OriCheckInfo> ReadSceneList() {
    std::vector<OriCheckInfo> list;
    const auto& module = Quernkit::LuaModule::Instance;
    if (!module || !module->State()) {
        return list;
    }
    const auto results = module->CallFunction("Game.getResTownSceneData", {});
    const Engine::LuaRef* table = results && !results->empty() ? (*results)[0].AsRef() : nullptr;
    if (table == nullptr) {
        return list;
    }
    lua_State* L = module->State()->L();
    const int top = lua_gettop(L);
    table->Push(L);
    for (int i = 1, n = static_cast<int>(lua_objlen(L, -1)); i <= n; ++i) {
        // The entry lies on top of the list table. Every getfield below pushes one more value,
        // which is why the entry's index moves from -1 to -2 to -3.
        lua_rawgeti(L, -1, i);
        OriCheckInfo info;
        lua_getfield(L, -1, "id");
        info.Id = Parse<int>(TextAt(L, -1), "id");
        lua_getfield(L, -2, "scene_path");
        info.ScenePath = TextAt(L, -1);
        lua_getfield(L, -3, "origin_point");
        float xyz[3] = {};
        for (int k = 0; k < 3; ++k) {
            lua_rawgeti(L, -1, k + 1);
            xyz[k] = Parse<float>(TextAt(L, -1), "origin_point");
            lua_pop(L, 1);
        }
        info.OriPos = Engine::Vector3(xyz[0], xyz[1], xyz[2]);
        list.push_back(std::move(info));
        // Drops the entry and its three fields in one step and leaves the list table on top for
        // the next lua_rawgeti.
        lua_settop(L, top + 1);
    }
    lua_settop(L, top);
    return list;
}

void Replace(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop for ever.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

// Lowering comes first because both removed parts are matched in lower case:
// "Scenes/Battles/Foo.scene" becomes "foo".
std::string CollectBattleSceneTris::SceneNameOf(std::string_view scenePath) {
    std::string name = Engine::AsciiCase::Lower(scenePath);
    Replace(name, "scenes/battles/", "");
    Replace(name, ".scene", "");
    return name;
}

std::string CollectBattleSceneTris::ShotName(std::string_view sceneName, Engine::Vector3 origin,
                                             Engine::Vector3 angles) {
    return DiagnosticsFile::CleanName(sceneName) + DiagnosticsFile::VectorText(origin) +
           DiagnosticsFile::VectorText(angles);
}

std::filesystem::path CollectBattleSceneTris::Folder() const {
    return DiagnosticsFile::DataFolder() / "BattleSceneInfo" / ("BattleSceneInfo" + currentTime);
}

void CollectBattleSceneTris::Awake() {
    oriCheckInfoList = ReadSceneList();
    currentTime = DiagnosticsFile::RunStamp(Engine::LocalTime::Now());
    SceneOnlyView::Enter();
    // The scenes are loaded in Single mode, which would otherwise remove this object together with
    // the scene it started in.
    Engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void CollectBattleSceneTris::Start() {
    NextScene();
}

void CollectBattleSceneTris::NextScene() {
    if (posIndex >= oriCheckInfoList.size()) {
        Engine::Object::Destroy(&GetGameObject());
        return;
    }
    const std::string sceneName = SceneNameOf(oriCheckInfoList[posIndex].ScenePath);
    loadSceneOperation = Engine::SceneLoader::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Single);
    StartRoutine(ShootScene(sceneName));
}

// The name is taken by value because the coroutine outlives NextScene, whose local string would be
// gone after the first suspension.
Engine::Routine CollectBattleSceneTris::ShootScene(std::string sceneName) {
    const auto load = loadSceneOperation;
    while (load && !load->IsDone()) {
        co_await Engine::NextFrame{};
    }
    const OriCheckInfo info = oriCheckInfoList[posIndex];
    // When another scene is active after the load, this one gets no shots or rows, but the chain
    // still moves on to the next.
    if (Engine::SceneManager::GetActiveScene().Name() == sceneName) {
        Engine::GameObject& player = Engine::GameObject::Create("fakeplayer");
        player.GetTransform().SetPosition(info.OriPos);
        Engine::GameObject& cameraObject = Engine::GameObject::Create("checkCamera");
        cameraObject.GetTransform().SetParent(&player.GetTransform(), false);
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        const float d = cameraDistance;
        const float h = cameraHeight;
        // Offsets and yaws go together so that each view looks back at the origin. With the
        // defaults, i = 0 stands at (7, 1, 0) with yaw -90, i = 1 at (0, 1, -7) with yaw 0, i = 2
        // at (-7, 1, 0) with yaw 90 and i = 3 at (0, 1, 7) with yaw 180.
        const Engine::Vector3 offsets[4] = {{d, h, 0}, {0, h, -d}, {-d, h, 0}, {0, h, d}};
        for (int i = 0; i < 4; ++i) {
            cameraObject.GetTransform().SetLocalPosition(offsets[i]);
            cameraObject.GetTransform().SetLocalEulerAngles({cameraRotate, 90.0f * i - 90.0f, 0});
            // Gives the camera a second at its new place before the picture is requested and its
            // draw statistics are read, about four seconds of waiting per scene.
            co_await Engine::WaitForSeconds{1.0f};
            const std::string shot =
                ShotName(sceneName, info.OriPos, cameraObject.GetTransform().LocalEulerAngles());
            DiagnosticsFile::CaptureScreen(Folder() / (shot + "Screen.png"));
            battleSceneRenderInfoList.push_back(Shot(info, camera));
        }
    }
    // Has to precede NextScene, which reads posIndex to choose the scene and to detect the end.
    ++posIndex;
    NextScene();
}

RenderInfoPerScene CollectBattleSceneTris::Shot(const OriCheckInfo& info, Engine::Camera& camera) const {
    RenderInfoPerScene row;
    row.Pos = info.OriPos;
    // The rotation is in world space, while the position below is relative to the fake player,
    // that is, to the scene's origin point.
    row.Rotation = camera.GetTransform().EulerAngles();
    row.BattlesceneId = info.Id;
    row.BattlescenePath = info.ScenePath;
    row.CameraPositon = camera.GetTransform().LocalPosition();
    const CameraDrawStats stats = CameraDrawStats::Of(&camera);
    row.Batches = stats.batches;
    row.Tris = stats.triangles;
    row.Verticals = stats.vertices;
    return row;
}

std::string CollectBattleSceneTris::TableText() const {
    std::string text = "战场编号,场景路径,原点位置坐标,相机相对位置,相机旋转角度,Batches,Tris,Verts\n";
    for (size_t i = 0; i < battleSceneRenderInfoList.size(); ++i) {
        const RenderInfoPerScene& r = battleSceneRenderInfoList[i];
        std::string path = r.BattlescenePath;
        // A comma in the path would shift the columns after it.
        std::replace(path.begin(), path.end(), ',', ';');
        text += std::to_string(r.BattlesceneId) + "," + path + "," + DiagnosticsFile::VectorCell(r.Pos) +
                "," + DiagnosticsFile::VectorCell(r.CameraPositon) + "," +
                DiagnosticsFile::VectorCell(r.Rotation) + "," + std::to_string(r.Batches) + "," +
                DiagnosticsFile::Number(r.Tris) + "," + DiagnosticsFile::Number(r.Verticals);
        // Line breaks go between rows only, so the text ends without one.
        if (i + 1 < battleSceneRenderInfoList.size()) {
            text += "\n";
        }
    }
    return text;
}

void CollectBattleSceneTris::OnDestroy() {
    DiagnosticsFile::WriteText(Folder() / "BattleSceneInfo.csv", TableText(), false);
}
