// Reads every include line of engine/, kits/ and the system folders and checks it against the allowed
// directions: engine facilities only along the engine's facility graph (the USES lists of
// engine/CMakeLists.txt), engine/script only from the run time and the binding folders, the engine never
// including kits or the system, kits only the engine, and foundation nothing of the subsystems above it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Facility name -> the facilities it may include.
using Graph = std::map<std::string, std::set<std::string>, std::less<>>;

const std::set<std::string, std::less<>> kSystemFolders = {"foundation", "startup", "scripthost", "ui",
                                                           "entity",     "camera",  "render",     "world",
                                                           "widgets",    "sdk",     "diagnostics"};
// The lowest subsystem: it may include the engine, the kits and itself only.
constexpr std::string_view kFoundation = "foundation";

// Where a file sits, from its path relative to the source root.
struct Place {
    enum class Layer { Engine, Kits, System, Outside } layer = Layer::Outside;
    std::string unit;      // engine facility or system folder
    std::string sub;       // the folder below an engine facility's, which may be a facility of its own
    bool bindings = false; // in the facility's lua/ folder
};

Place PlaceOf(std::string_view path) {
    std::vector<std::string> parts;
    std::stringstream in{std::string(path)};
    for (std::string part; std::getline(in, part, '/');) {
        parts.push_back(part);
    }
    Place place;
    if (parts.size() >= 3 && parts[0] == "engine") {
        place.layer = Place::Layer::Engine;
        place.unit = parts[1];
        place.bindings = parts.size() >= 4 && parts[2] == "lua";
        place.sub = parts.size() >= 4 ? parts[2] : "";
    } else if (parts.size() >= 2 && parts[0] == "kits") {
        place.layer = Place::Layer::Kits;
    } else if (parts.size() >= 2 && kSystemFolders.contains(parts[0])) {
        place.layer = Place::Layer::System;
        place.unit = parts[0];
    }
    return place;
}

// Why `from` may not include `included` (both relative to the source root); empty when it may.
std::string Violation(const Graph& graph, std::string_view from, std::string_view included) {
    // A facility in a sub-folder of another (engine/platform/window) is named by its folder.
    auto place = [&graph](std::string_view path) {
        Place p = PlaceOf(path);
        if (!p.sub.empty() && graph.contains(p.unit + "/" + p.sub)) {
            p.unit += "/" + p.sub;
        }
        return p;
    };
    const Place a = place(from);
    const Place b = place(included);
    using Layer = Place::Layer;
    if (a.layer == Layer::Outside || b.layer == Layer::Outside) {
        return {};
    }
    switch (a.layer) {
    case Layer::Engine: {
        if (b.layer == Layer::Kits) {
            return "the engine includes kits";
        }
        if (b.layer == Layer::System) {
            return "the engine includes the system";
        }
        const auto uses = graph.find(a.unit);
        if (uses == graph.end()) {
            return "engine/" + a.unit + " is not in the facility graph";
        }
        if (b.bindings && !a.bindings) {
            return "only binding folders include bindings";
        }
        if (b.unit == a.unit) {
            return {};
        }
        if (b.unit == "script" && a.bindings) {
            return {};
        }
        if (!uses->second.contains(b.unit)) {
            return "engine/" + a.unit + " may not use engine/" + b.unit;
        }
        return {};
    }
    case Layer::Kits:
        return b.layer == Layer::System ? "kits include the system" : "";
    case Layer::System:
        if (a.unit == kFoundation && b.layer == Layer::System && b.unit != kFoundation) {
            return "foundation includes " + b.unit + "/, a subsystem above it";
        }
        return {};
    case Layer::Outside:
        break;
    }
    return {};
}

Graph ReadGraph(const fs::path& file) {
    Graph graph;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::set<std::string>& uses = graph[line.substr(0, colon)];
        std::stringstream rest(line.substr(colon + 1));
        for (std::string name; rest >> name;) {
            uses.insert(name);
        }
    }
    return graph;
}

const Graph kSmallGraph = {{"core", {}},
                           {"platform", {"core"}},
                           {"platform/window", {"core", "platform", "ui"}},
                           {"script", {"core"}},
                           {"ui", {"core"}}};

TEST(IncludeDirectionTest, RulesForEachLayer) {
    struct Case {
        const char* from;
        const char* included;
        const char* reason;
    };
    const Case cases[] = {
        {"engine/core/Object.cpp", "engine/core/math/Vector3.h", ""},
        {"engine/platform/Application.h", "engine/core/Event.h", ""},
        {"engine/core/PlayerLoop.cpp", "engine/platform/Application.h",
         "engine/core may not use engine/platform"},
        {"engine/ui/Text.cpp", "engine/platform/Log.h", "engine/ui may not use engine/platform"},
        {"engine/ui/Text.cpp", "engine/script/LuaBind.h", "engine/ui may not use engine/script"},
        {"engine/ui/lua/Engine_UI_TextWrap.cpp", "engine/script/LuaBind.h", ""},
        {"engine/ui/lua/Engine_UI_TextWrap.cpp", "engine/core/lua/Engine_Vector2Wrap.h", ""},
        {"engine/core/Object.cpp", "engine/core/lua/Engine_GameObjectWrap.h",
         "only binding folders include bindings"},
        {"engine/nav/NavMesh.cpp", "engine/core/Object.h", "engine/nav is not in the facility graph"},
        {"engine/core/Object.cpp", "kits/Tween.h", "the engine includes kits"},
        {"engine/core/Object.cpp", "foundation/GameConst.h", "the engine includes the system"},
        {"kits/Tween.cpp", "engine/core/Time.h", ""},
        {"kits/Tween.cpp", "ui/UIModule.h", "kits include the system"},
        {"foundation/LoaderFactory.cpp", "kits/Tween.h", ""},
        {"foundation/LoaderFactory.cpp", "foundation/log/BrixOut.h", ""},
        {"foundation/LoaderFactory.cpp", "startup/Game.h",
         "foundation includes startup/, a subsystem above it"},
        {"startup/Game.cpp", "ui/UIModule.h", ""},
        {"ui/UIModule.cpp", "startup/Game.h", ""},
        {"tests/startup/GameTest.cpp", "startup/Game.h", ""},
        {"engine/script/protobuf/ProtobufModule.cpp", "bench_message.pb.h", ""},
        {"engine/platform/window/Window.cpp", "engine/ui/Text.h", ""},
        {"engine/platform/window/Window.cpp", "engine/platform/Application.h", ""},
        {"engine/platform/Application.cpp", "engine/platform/window/Window.h",
         "engine/platform may not use engine/platform/window"},
        {"engine/platform/Application.cpp", "engine/platform/lua/Engine_ApplicationWrap.h",
         "only binding folders include bindings"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Violation(kSmallGraph, c.from, c.included), c.reason) << c.from << " -> " << c.included;
    }
}

// The path an include line names, relative to the source root, or empty when it is not a project file.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name) {
    if (fs::exists(root / name)) {
        return fs::path(name).lexically_normal().generic_string();
    }
    const fs::path beside = file.parent_path() / name;
    if (fs::exists(beside)) {
        return fs::relative(beside, root).lexically_normal().generic_string();
    }
    return {};
}

TEST(IncludeDirectionTest, SourceTreeFollowsTheLayers) {
    const fs::path root = fs::path(SALTMARCH_TEST_DIR).parent_path();
    const Graph graph = ReadGraph(fs::path(SALTMARCH_BINARY_DIR) / "engine-facilities.txt");
    ASSERT_TRUE(graph.contains("core")) << "engine-facilities.txt is missing or empty";

    const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> folders = {"engine", "kits"};
    folders.insert(folders.end(), kSystemFolders.begin(), kSystemFolders.end());
    std::vector<std::string> wrong;
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c" && ext != ".inc")) {
                continue;
            }
            const std::string from = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, includeLine)) {
                    continue;
                }
                const std::string included = Resolve(root, entry.path(), m[1]);
                const std::string reason = included.empty() ? "" : Violation(graph, from, included);
                if (!reason.empty()) {
                    wrong.push_back(from + ":" + std::to_string(number) + ": " + included + " (" + reason +
                                    ")");
                }
            }
        }
    }
    for (const std::string& w : wrong) {
        ADD_FAILURE() << "wrong-way include: " << w;
    }
}

} // namespace
