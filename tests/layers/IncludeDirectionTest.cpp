// Reads every include line of engine/, kits/ and the system's subsystem folders and checks it against the
// allowed directions: engine facilities only along the engine's facility graph (the USES lists of
// engine/CMakeLists.txt), engine/script only from the run time and the binding folders, the engine never
// including kits or the system, kits only the engine, and each subsystem only the subsystems below it (the
// USES lists of the root CMakeLists.txt). Both graphs and the list of top folders come from files the build
// writes, so a folder the build does not know fails the check instead of escaping it. The test suites are
// held to the same order: each links its own layer and what lies below it, read from the suites' link lines
// the build writes.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Unit name -> the units it may include.
using Graph = std::map<std::string, std::set<std::string>, std::less<>>;

// What the build declares: the engine's facilities, the system's subsystems and the other top folders
// ("engine", "kits" and "outside": programs and content, which may include any layer).
struct Layers {
    Graph engine;
    Graph system;
    Graph folders;
};

// Where a file sits, from its path relative to the source root.
struct Place {
    enum class Layer { Engine, Kits, System, Outside, Unknown } layer = Layer::Outside;
    std::string unit;      // engine facility or subsystem; empty for a file directly under engine/
    std::string sub;       // the folder below an engine facility's, which may be a facility of its own
    bool bindings = false; // in the facility's lua/ folder
};

std::vector<std::string> Parts(std::string_view path) {
    std::vector<std::string> parts;
    std::stringstream in{std::string(path)};
    for (std::string part; std::getline(in, part, '/');) {
        parts.push_back(part);
    }
    return parts;
}

bool Declares(const Graph& folders, std::string_view layer, std::string_view folder) {
    const auto it = folders.find(layer);
    return it != folders.end() && it->second.contains(std::string(folder));
}

Place PlaceOf(const Layers& layers, std::string_view path) {
    const std::vector<std::string> parts = Parts(path);
    Place place;
    if (parts.size() < 2) {
        return place; // a file at the root
    }
    const std::string& top = parts[0];
    if (Declares(layers.folders, "engine", top)) {
        place.layer = Place::Layer::Engine;
        if (parts.size() >= 3) {
            place.unit = parts[1];
            place.bindings = parts.size() >= 4 && parts[2] == "lua";
            place.sub = parts.size() >= 4 ? parts[2] : "";
        }
    } else if (Declares(layers.folders, "kits", top)) {
        place.layer = Place::Layer::Kits;
    } else if (layers.system.contains(top)) {
        place.layer = Place::Layer::System;
        place.unit = top;
    } else if (!Declares(layers.folders, "outside", top)) {
        place.layer = Place::Layer::Unknown;
        place.unit = top;
    }
    return place;
}

// Why a file may not sit where it does; empty when it may.
std::string Misplaced(const Place& place) {
    if (place.layer == Place::Layer::Unknown) {
        return place.unit + "/ is not a folder the build declares";
    }
    if (place.layer == Place::Layer::Engine && place.unit.empty()) {
        return "engine/ holds facility folders only";
    }
    return {};
}

// Why `from` may not include `included` (both relative to the source root); empty when it may.
std::string Violation(const Layers& layers, std::string_view from, std::string_view included) {
    // A facility in a sub-folder of another (engine/platform/window) is named by its folder.
    auto place = [&layers](std::string_view path) {
        Place p = PlaceOf(layers, path);
        if (p.layer == Place::Layer::Engine && !p.sub.empty() &&
            layers.engine.contains(p.unit + "/" + p.sub)) {
            p.unit += "/" + p.sub;
        }
        return p;
    };
    const Place a = place(from);
    const Place b = place(included);
    using Layer = Place::Layer;
    if (a.layer == Layer::Outside) {
        return {};
    }
    if (std::string why = Misplaced(a); !why.empty()) {
        return why;
    }
    if (std::string why = Misplaced(b); !why.empty()) {
        return "includes a file outside the layers: " + why;
    }
    if (b.layer == Layer::Outside) {
        return Parts(included).size() < 2 ? "" : Parts(included)[0] + "/ is above every layer";
    }
    switch (a.layer) {
    case Layer::Engine: {
        if (b.layer == Layer::Kits) {
            return "the engine includes kits";
        }
        if (b.layer == Layer::System) {
            return "the engine includes the system";
        }
        const auto uses = layers.engine.find(a.unit);
        if (uses == layers.engine.end()) {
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
    case Layer::System: {
        if (b.layer != Layer::System || b.unit == a.unit) {
            return {};
        }
        const auto uses = layers.system.find(a.unit);
        if (!uses->second.contains(b.unit)) {
            return a.unit + "/ may not use " + b.unit + "/, a subsystem above it or beside it";
        }
        return {};
    }
    case Layer::Outside:
    case Layer::Unknown:
        break;
    }
    return {};
}

// Why the suite of tests/<folder> may not link the layer library `lib`; empty when it may. An engine suite
// links the engine only, the kits' suite the engine and the kits, a system suite its own subsystem's library
// and those below it; the other suites (the programs', the tests' own) link anything.
std::string SuiteViolation(const Layers& layers, std::string_view folder, std::string_view lib) {
    const std::vector<std::string> parts = Parts(folder);
    const std::string top = parts.empty() ? "" : parts[0];
    const bool engineLib = lib == "engine" || lib.starts_with("engine_");
    const std::string suite = "the " + std::string(folder) + " suite";
    if (Declares(layers.folders, "engine", top)) {
        return engineLib ? ""
                         : suite + " links " + std::string(lib) + ": an engine suite links the engine only";
    }
    if (Declares(layers.folders, "kits", top)) {
        return engineLib || lib == "kits" ? "" : suite + " links " + std::string(lib) + ", above the kits";
    }
    const auto uses = layers.system.find(top);
    if (uses == layers.system.end() || engineLib || lib == "kits") {
        return {};
    }
    if (lib == "saltmarch") {
        return suite + " links the whole system";
    }
    const std::string unit = lib.starts_with("saltmarch_") ? std::string(lib.substr(10)) : std::string(lib);
    if (unit == top || uses->second.contains(unit)) {
        return {};
    }
    return suite + " links " + std::string(lib) + ", above its subsystem";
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

bool IsSource(const fs::path& path) {
    static const std::set<std::string, std::less<>> kExtensions = {".h",   ".hpp", ".inl", ".inc",
                                                                   ".cpp", ".cc",  ".c"};
    return kExtensions.contains(path.extension().string());
}

// The path an include line names, relative to the source root, or empty when it is not a project file. A
// quoted name is looked up at the root, then beside the including file; an angle-bracket name at the root.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name, bool quoted) {
    if (fs::is_regular_file(root / name)) {
        return fs::path(name).lexically_normal().generic_string();
    }
    const fs::path beside = file.parent_path() / name;
    if (quoted && fs::is_regular_file(beside)) {
        return fs::relative(beside, root).lexically_normal().generic_string();
    }
    return {};
}

// Every misplaced source file and wrong-way include line below `root`, as "path:line: what (why)". `skip`
// is a top folder left out (the build folder inside the source tree).
std::vector<std::string> Scan(const fs::path& root, const Layers& layers, const std::string& skip = {}) {
    const std::regex includeLine(R"re(^\s*#\s*include\s*([<"])([^">]+)[">])re");
    std::vector<std::string> wrong;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name == skip ||
            PlaceOf(layers, name + "/-").layer == Place::Layer::Outside) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) {
                continue;
            }
            const std::string from = fs::relative(entry.path(), root).generic_string();
            if (std::string why = Misplaced(PlaceOf(layers, from)); !why.empty()) {
                wrong.push_back(from + ": " + why);
                continue;
            }
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (line.find("include") == std::string::npos || !std::regex_search(line, m, includeLine)) {
                    continue;
                }
                const std::string included = Resolve(root, entry.path(), m[2], m[1] == "\"");
                const std::string reason = included.empty() ? "" : Violation(layers, from, included);
                if (!reason.empty()) {
                    wrong.push_back(from + ":" + std::to_string(number) + ": " + included + " (" + reason +
                                    ")");
                }
            }
        }
    }
    return wrong;
}

const Layers kSmallLayers = {
    .engine = {{"core", {}},
               {"platform", {"core"}},
               {"platform/window", {"core", "platform", "ui"}},
               {"script", {"core"}},
               {"ui", {"core"}}},
    .system = {{"foundation", {}},
               {"render", {"foundation"}},
               {"ui", {"foundation", "render"}},
               {"entity", {"foundation", "render", "ui"}},
               {"world", {"foundation", "render", "ui", "entity"}},
               {"startup", {"foundation", "render", "ui", "entity", "world"}}},
    .folders = {{"engine", {"engine"}}, {"kits", {"kits"}}, {"outside", {"apps", "tests", "tools"}}},
};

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
        {"engine/Loose.h", "engine/core/Object.h", "engine/ holds facility folders only"},
        {"engine/core/Object.cpp", "engine/Loose.h",
         "includes a file outside the layers: engine/ holds facility folders only"},
        {"engine/core/Object.cpp", "kits/Tween.h", "the engine includes kits"},
        {"engine/core/Object.cpp", "foundation/GameConst.h", "the engine includes the system"},
        {"engine/core/Object.cpp", "tools/pack/Packer.h", "tools/ is above every layer"},
        {"kits/Tween.cpp", "engine/core/Time.h", ""},
        {"kits/Tween.cpp", "ui/UIModule.h", "kits include the system"},
        {"foundation/LoaderFactory.cpp", "kits/Tween.h", ""},
        {"foundation/LoaderFactory.cpp", "foundation/log/BrixOut.h", ""},
        {"foundation/LoaderFactory.cpp", "startup/Game.h",
         "foundation/ may not use startup/, a subsystem above it or beside it"},
        {"render/effects/EffectController.cpp", "world/FogProxy.h",
         "render/ may not use world/, a subsystem above it or beside it"},
        {"ui/UIModule.cpp", "entity/EntityController.h",
         "ui/ may not use entity/, a subsystem above it or beside it"},
        {"ui/UIModule.cpp", "render/effects/LazyEffectPlayer.h", ""},
        {"startup/Game.cpp", "ui/UIModule.h", ""},
        {"ui/UIModule.cpp", "apps/saltmarch/Client.h", "apps/ is above every layer"},
        {"net/Socket.cpp", "foundation/GameRoot.h", "net/ is not a folder the build declares"},
        {"ui/UIModule.cpp", "net/Socket.h",
         "includes a file outside the layers: net/ is not a folder the "
         "build declares"},
        {"tests/startup/GameTest.cpp", "startup/Game.h", ""},
        {"apps/saltmarch/Client.cpp", "startup/Game.h", ""},
        {"engine/script/protobuf/ProtobufModule.cpp", "bench_message.pb.h", ""},
        {"engine/platform/window/Window.cpp", "engine/ui/Text.h", ""},
        {"engine/platform/window/Window.cpp", "engine/platform/Application.h", ""},
        {"engine/platform/Application.cpp", "engine/platform/window/Window.h",
         "engine/platform may not use engine/platform/window"},
        {"engine/platform/Application.cpp", "engine/platform/lua/Engine_ApplicationWrap.h",
         "only binding folders include bindings"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Violation(kSmallLayers, c.from, c.included), c.reason) << c.from << " -> " << c.included;
    }
}

TEST(IncludeDirectionTest, SuitesLinkTheirLayerAndBelow) {
    struct Case {
        const char* folder;
        const char* lib;
        const char* reason;
    };
    const Case cases[] = {
        {"engine/core", "engine", ""},
        {"engine/ui", "engine_ui", ""},
        {"engine/ui", "saltmarch",
         "the engine/ui suite links saltmarch: an engine suite links the engine only"},
        {"engine/anim", "kits", "the engine/anim suite links kits: an engine suite links the engine only"},
        {"engine/render", "saltmarch_foundation",
         "the engine/render suite links saltmarch_foundation: an engine suite links the engine only"},
        {"kits", "kits", ""},
        {"kits", "engine", ""},
        {"kits", "saltmarch_foundation", "the kits suite links saltmarch_foundation, above the kits"},
        {"foundation", "saltmarch_foundation", ""},
        {"foundation", "kits", ""},
        {"render", "saltmarch_world", "the render suite links saltmarch_world, above its subsystem"},
        {"ui", "saltmarch_entity", "the ui suite links saltmarch_entity, above its subsystem"},
        {"world", "saltmarch_startup", "the world suite links saltmarch_startup, above its subsystem"},
        {"world", "saltmarch_entity", ""},
        {"world", "saltmarch", "the world suite links the whole system"},
        {"startup", "saltmarch_world", ""},
        {"tools", "saltmarch", ""},
        {"layers", "saltmarch_startup", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuiteViolation(kSmallLayers, c.folder, c.lib), c.reason) << c.folder << " -> " << c.lib;
    }
}

// Probe files in a small tree: every way an include could slip past the check is caught by the scan.
TEST(IncludeDirectionTest, ScanCatchesEveryForm) {
    const fs::path root = fs::temp_directory_path() / ("layers-probe-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    for (const char* header : {"startup/Game.h", "world/FogProxy.h", "entity/EntityController.h",
                               "foundation/GameRoot.h", "render/Effect.h", "engine/core/Object.h"}) {
        write(header, "#pragma once\n");
    }
    write("foundation/Angle.cpp", "#include <map>\n#include <startup/Game.h>\n");
    write("foundation/Beside.cpp", "#include \"GameRoot.h\"\n");
    write("render/Inline.inl", "#include \"world/FogProxy.h\"\n");
    write("ui/Header.hpp", "  #  include \"entity/EntityController.h\"\n");
    write("ui/Fine.cpp", "#include \"render/Effect.h\"\n#include <foundation/GameRoot.h>\n");
    write("engine/Loose.h", "#pragma once\n");
    write("net/Socket.cpp", "#include \"foundation/GameRoot.h\"\n");
    write("tests/ui/FineTest.cpp", "#include \"startup/Game.h\"\n");

    std::vector<std::string> wrong = Scan(root, kSmallLayers);
    std::sort(wrong.begin(), wrong.end());
    const std::vector<std::string> expected = {
        "engine/Loose.h: engine/ holds facility folders only",
        "foundation/Angle.cpp:2: startup/Game.h (foundation/ may not use startup/, a subsystem above it or "
        "beside it)",
        "net/Socket.cpp: net/ is not a folder the build declares",
        "render/Inline.inl:1: world/FogProxy.h (render/ may not use world/, a subsystem above it or beside "
        "it)",
        "ui/Header.hpp:1: entity/EntityController.h (ui/ may not use entity/, a subsystem above it or beside "
        "it)",
    };
    EXPECT_EQ(wrong, expected);
    fs::remove_all(root);
}

// The layers the build declares, from the files it writes.
Layers BuiltLayers() {
    const fs::path build = SALTMARCH_BINARY_DIR;
    Layers layers = {ReadGraph(build / "engine-facilities.txt"), ReadGraph(build / "system-subsystems.txt"),
                     ReadGraph(build / "source-folders.txt")};
    EXPECT_TRUE(layers.engine.contains("core")) << "engine-facilities.txt is missing or empty";
    EXPECT_TRUE(layers.system.contains("foundation")) << "system-subsystems.txt is missing or empty";
    EXPECT_TRUE(layers.folders.contains("outside")) << "source-folders.txt is missing or empty";
    return layers;
}

TEST(IncludeDirectionTest, SourceTreeFollowsTheLayers) {
    const fs::path root = fs::path(SALTMARCH_TEST_DIR).parent_path();
    const fs::path build = SALTMARCH_BINARY_DIR;
    const Layers layers = BuiltLayers();
    ASSERT_FALSE(HasFailure());

    // A build folder inside the source tree holds generated sources, not the project's own.
    const fs::path inside = fs::relative(fs::weakly_canonical(build), fs::weakly_canonical(root));
    const std::string skip = inside.empty() || *inside.begin() == ".." ? "" : inside.begin()->string();
    for (const std::string& w : Scan(root, layers, skip)) {
        ADD_FAILURE() << "wrong-way include: " << w;
    }
}

TEST(IncludeDirectionTest, SuitesFollowTheLayers) {
    const fs::path build = SALTMARCH_BINARY_DIR;
    const Layers layers = BuiltLayers();
    ASSERT_FALSE(HasFailure());
    const Graph suites = ReadGraph(build / "test-suites.txt");
    ASSERT_TRUE(suites.contains("engine/core")) << "test-suites.txt is missing or empty";
    for (const auto& [folder, libs] : suites) {
        for (const std::string& lib : libs) {
            const std::string why = SuiteViolation(layers, folder, lib);
            if (!why.empty()) {
                ADD_FAILURE() << why;
            }
        }
    }
}

} // namespace
