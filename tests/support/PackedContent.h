/*
 * Gives tests what they need to turn a folder of content sources into a package: a component with
 * registrable fields, a call that runs the packer tool as a child process, the path of the shared
 * fixture sources and a text file writer. A test picks or writes a source folder, packs it, and
 * checks for exit code 0 before it loads the output.
 */
#pragma once

#include "ChildProcess.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A component with plain and reference fields, for templates.
class TestPointer : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "TestPointer"; }
    float speed = 0;
    std::string label;
    Engine::Ref<Engine::Object> target;
    bool fieldsSetBeforeAwake = false;

    static void Register() {
        auto& type = Engine::ComponentFieldRegistry::RegisterType<TestPointer>("TestPointer");
        // An empty list means the fields were not added yet, so repeated calls do not add the same
        // names twice.
        if (type.fields.empty()) {
            Engine::ComponentFieldRegistry::AddField(type, "speed", &TestPointer::speed);
            Engine::ComponentFieldRegistry::AddField(type, "label", &TestPointer::label);
            Engine::ComponentFieldRegistry::AddReference(type, "target", &TestPointer::target);
        }
    }

protected:
    // Turns true only if at least one field already differs from its default, so a template must
    // set one.
    void Awake() override { fieldsSetBeforeAwake = speed != 0 || !label.empty() || target; }
};

// Runs the packer; returns its exit code.
inline int RunPacker(const std::filesystem::path& source, const std::filesystem::path& out,
                     const std::string& platform = "desktop") {
    return RunProcess(std::filesystem::path(SALTMARCH_BINARY_DIR) / "tools" / "saltmarch-pack",
                      {source.string(), out.string(), "--platform", platform,
                       // Fixtures carry the test components they register themselves.
                       "--allow-unknown-components"});
}

inline std::filesystem::path FixtureSource() {
    return std::filesystem::path(SALTMARCH_TEST_DIR) / "foundation" / "loaders" / "fixtures" / "content";
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given; the temporary stream closes at the end of the
    // statement, so a packer started next reads the full text.
    std::ofstream(path, std::ios::binary) << text;
}
