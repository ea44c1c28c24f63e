/*
 * Runs the pack tool on a small source folder with one shader and checks which programs and
 * declarations it accepts. Source writes the folder, Pack runs the tool and collects its output,
 * and the test compares the status and the message with what it expects. A correct shader comes
 * first, which shows that the rest of the folder is not what makes the later runs fail.
 */
#include "support/PackageFixture.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// `status` is the wait status from pclose and not the plain exit code: on Linux an exit with 1
// shows as 256. Tests should therefore compare it with 0 only.
struct Packed {
    int status;
    std::string output;
};

// The shell joins the error stream to the output, so a compile message is found whichever of the
// two the tool writes it to.
Packed Pack(const fs::path& source, const fs::path& out) {
    const std::string cmd = std::string(SALTMARCH_BINARY_DIR) + "/tools/saltmarch-pack " + source.string() +
                            " " + out.string() + " 2>&1";
    Packed r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    // The pipe is read to its end before pclose. Closing it earlier could stop the tool in the
    // middle of its output and change its status.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) {
        r.output.append(buf.data(), n);
    }
    r.status = pclose(p);
    return r;
}

constexpr const char* kVertex = "in vec3 a_position;\n"
                                "uniform mat4 _MatrixMVP;\n"
                                "void main() {\n"
                                "    gl_Position = _MatrixMVP * vec4(a_position, 1.0);\n"
                                "}\n";

class ShaderSourcesTest : public PackageFixture {
protected:
    // A source with one shader asset whose fragment program is `fragment`.
    fs::path Source(std::string_view fragment) {
        // The same folder is used for each call, so files of the previous call are removed first.
        // A source has to be packed before Source is called again.
        const fs::path src = root / "shader-src";
        fs::remove_all(src);
        WriteText(src / "lua/Main.lua", "return 1\n");
        // The one keyword gives two variants of each program, with FOG_ON and without it.
        WriteText(src / "assets/Shaders/Tinted.shader",
                  R"({"name": "Test/Tinted", "keywords": ["FOG_ON"],
                      "passes": [{"name": "Base", "vertex": "Tinted.vert", "fragment": "Tinted.frag"}]})");
        WriteText(src / "assets/Shaders/Tinted.vert", kVertex);
        WriteText(src / "assets/Shaders/Tinted.frag", fragment);
        return src;
    }
};

TEST_F(ShaderSourcesTest, ChecksEveryKeywordVariantAndRefusesABrokenProgramWithItsLine) {
    const Packed good = Pack(Source("precision mediump float;\n"
                                    "uniform vec4 _Color;\n"
                                    "out vec4 fragColor;\n"
                                    "void main() {\n"
                                    "#ifdef FOG_ON\n"
                                    "    fragColor = _Color * 0.5;\n"
                                    "#else\n"
                                    "    fragColor = _Color;\n"
                                    "#endif\n"
                                    "}\n"),
                             root / "good-out");
    EXPECT_EQ(good.status, 0) << good.output;

    struct Case {
        const char* fragment;
        const char* expected;
    };
    const Case cases[] = {
        {"precision mediump float;\nout vec4 fragColor;\nvoid main() {\n    fragColor = vec4(1.0)\n}\n",
         "assets/Shaders/Tinted.shader: Tinted.frag line 5:"},
        {"precision mediump float;\nout vec4 fragColor;\nvoid main() {\n#ifdef FOG_ON\n    fragColor = fog;\n"
         "#else\n    fragColor = vec4(1.0);\n#endif\n}\n",
         "assets/Shaders/Tinted.shader: Tinted.frag line 5: 'fog' : undeclared identifier (with FOG_ON)"},
    };
    for (const Case& c : cases) {
        const fs::path out = root / "bad-out";
        const Packed bad = Pack(Source(c.fragment), out);
        EXPECT_NE(bad.status, 0) << bad.output;
        EXPECT_NE(bad.output.find(c.expected), std::string::npos) << bad.output;
        // A refused pack leaves no output folder, so the next case also starts without one.
        EXPECT_FALSE(fs::exists(out));
    }
    // A malformed pass declaration is refused with the asset, the pass and the field.
    const fs::path src = Source("void main() {}\n");
    // This replaces the declaration written by Source. Passes are counted from 0, so its single
    // pass appears in the message as pass 0.
    WriteText(src / "assets/Shaders/Tinted.shader",
              R"({"name": "Test/Tinted", "passes": [{"name": "Base", "vertex": "Tinted.vert",
                  "fragment": "Tinted.frag", "blend": "multiply"}]})");
    const Packed bad = Pack(src, root / "bad-out");
    EXPECT_NE(bad.status, 0) << bad.output;
    EXPECT_NE(bad.output.find("assets/Shaders/Tinted.shader: pass 0 \"blend\" has no value \"multiply\""),
              std::string::npos)
        << bad.output;
}

} // namespace
