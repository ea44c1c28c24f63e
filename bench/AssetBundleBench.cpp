// Loading through the loader pool (first load and pool hit), and reading a 16 MB text asset out of a
// bundle against a plain file read of the same bytes.
#include "bindings/ProjectSettings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerLoop.h"
#include "engine/platform/Application.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/QResourceModule.h"
#include "foundation/settings/GameConst.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds a throwaway content package once, then times loads from it through the loader pool and
// through a bundle, with a plain stream read for comparison. Each benchmark calls Prepare first,
// which writes the sources, runs the packer as a child process with this environment, and sets up
// the application on the result. All files live under Root, which main deletes after the last
// benchmark. The pool benchmarks share the one LoaderFactory, so each releases what it loaded and
// collects before it ends.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kAssets = 256;
constexpr size_t kBigSize = 16u << 20;

fs::path Root() {
    // The process id keeps two simultaneous runs out of each other's files; the static keeps the
    // path the same for the whole run.
    static const fs::path root =
        fs::temp_directory_path() / ("saltmarch-bench-" + std::to_string(::getpid()));
    return root;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Packs a content source with the packer beside this program's build folder, and configures the
// application on the package.
void Prepare() {
    // The library may call a benchmark function several times while it settles the iteration
    // count, so later calls must not pack again.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const fs::path src = Root() / "src";
    Write(src / "lua/Main.lua", "return 1\n");
    for (int i = 0; i < kAssets; ++i) {
        Write(src / ("assets/t/item" + std::to_string(i) + ".txt"), "asset " + std::to_string(i));
    }
    std::string big(kBigSize, 'x');
    // Every 61st byte becomes a letter, so the text is not one unbroken run: offset 0 gives 'a',
    // offset 61 gives 'j' because 61 % 26 is 9.
    for (size_t i = 0; i < big.size(); i += 61) {
        big[i] = static_cast<char>('a' + i % 26);
    }
    Write(src / "assets/big.txt", big);
    // This second copy stays outside the package source and is the one PlainRead16MB reads.
    Write(Root() / "big.txt", big);
    // Goes up two levels from the executable: a program in build/bench finds
    // build/tools/saltmarch-pack. The link under /proc makes this independent of the working
    // directory.
    const std::string packer =
        (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "saltmarch-pack")
            .string();
    // The argument array holds pointers into these strings, so they must be named variables that
    // live until the spawn.
    const std::string s = src.string();
    const std::string out = (Root() / "package").string();
    const char* argv[] = {packer.c_str(), s.c_str(), out.c_str(), nullptr};
    pid_t pid = 0;
    // Starting at 1 lets the one check below cover both a spawn that failed and a packer that
    // ended badly.
    int status = 1;
    if (posix_spawn(&pid, packer.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        waitpid(pid, &status, 0);
    }
    if (status != 0) {
        throw std::runtime_error("packing the bench content failed");
    }
    Engine::MainThread::Bind();
    Engine::PlayerLoop::Reset();
    Engine::ApplicationSettings settings;
    settings.packagePath = Root() / "package";
    settings.dataHome = Root() / "data";
    Engine::Application::Configure(settings);
    ProjectSettings::Apply();
    LuaEngine::GameConst::StaticInit();
    Quern::QResourceModule::CreateQResourceModule();
}

// The path as written by Prepare, less its "assets/" folder.
std::string Url(int i) {
    return "t/item" + std::to_string(i) + ".txt";
}

void PoolFirstLoad(benchmark::State& state) {
    Prepare();
    int i = 0;
    for (auto _ : state) {
        auto loader = Quern::LoaderFactory::LoadFile(Url(i++ % kAssets), Quern::LoaderMode::Sync);
        benchmark::DoNotOptimize(loader->Asset());
        // The index wraps after 256 items, so each item must leave the pool again or later rounds
        // would time hits. That cleanup is kept off the clock.
        state.PauseTiming();
        Quern::LoaderFactory::ReleaseLoader(loader, true);
        Quern::LoaderFactory::Instance().DoGarbageCollect();
        state.ResumeTiming();
    }
}
BENCHMARK(PoolFirstLoad);

void PoolHit(benchmark::State& state) {
    Prepare();
    std::vector<std::shared_ptr<Quern::LoaderFile>> held;
    for (int i = 0; i < kAssets; ++i) {
        // These held loaders keep all the items in the pool, so the timed calls below find them
        // there.
        held.push_back(Quern::LoaderFactory::LoadFile(Url(i), Quern::LoaderMode::Sync));
    }
    std::vector<std::string> urls;
    for (int i = 0; i < kAssets; ++i) {
        // Built beforehand so that string building is not part of the measured hit.
        urls.push_back(Url(i));
    }
    int i = 0;
    for (auto _ : state) {
        auto loader = Quern::LoaderFactory::LoadFile(urls[i++ % kAssets], Quern::LoaderMode::Sync);
        Quern::LoaderFactory::ReleaseLoader(loader, false);
        benchmark::DoNotOptimize(loader.get());
    }
    for (const auto& l : held) {
        Quern::LoaderFactory::ReleaseLoader(l, true);
    }
    Quern::LoaderFactory::Instance().DoGarbageCollect();
}
BENCHMARK(PoolHit);

void BundleRead16MB(benchmark::State& state) {
    Prepare();
    // Opening the bundle is outside the loop, so an iteration covers the entry read and its
    // buffer. PlainRead16MB, by contrast, opens its file and allocates a zeroed buffer on each
    // pass.
    Engine::AssetBundle* bundle = Engine::AssetBundle::LoadFromFile(
        Quern::QResourceModule::BundlesPathWithoutFileProtocol() + "big.txt.q");
    for (auto _ : state) {
        auto bytes = bundle->ReadEntry("big.txt");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSize);
    bundle->Unload(true);
}
BENCHMARK(BundleRead16MB)->Unit(benchmark::kMillisecond);

void PlainRead16MB(benchmark::State& state) {
    Prepare();
    const std::string path = (Root() / "big.txt").string();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes(kBigSize);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSize);
}
BENCHMARK(PlainRead16MB)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of using the library's main macro because the cleanup must follow the last
// benchmark. The loaders and the loop are reset before their files are removed.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Quern::LoaderFactory::ResetForTests();
    Engine::PlayerLoop::Reset();
    std::filesystem::remove_all(Root());
    return 0;
}
