/*
 * Runs the concrete loaders against a small packed content folder: bytes, files, bundles, objects,
 * scenes, textures, atlases, clips, shaders, audio, fonts and materials. A test requests a url,
 * steps frames until the loader is complete, then inspects the result. Under the typed loaders lie
 * bundle loaders, whose open bundles are kept in the reference-counted ParserAsset cache; several
 * tests count references there to show that bundles are shared and closed at the right time. Files
 * in the document folder take precedence over the packaged ones, and the index has to be reloaded
 * after bundles or index files are changed there.
 */
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/SceneManager.h"
#include "foundation/loaders/LoaderAnimClip.h"
#include "foundation/loaders/LoaderAtlas.h"
#include "foundation/loaders/LoaderBytes.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/loaders/LoaderMaterial.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/loaders/LoaderScene.h"
#include "foundation/loaders/LoaderShader.h"
#include "foundation/loaders/LoaderTexture.h"
#include "support/LogCapture.h"
#include "support/PackageFixture.h"

#include <gtest/gtest.h>

namespace {

using Quern::LoaderBase;
using Quern::LoaderFactory;
using Quern::LoaderMode;

class LoadersTest : public PackageFixture {
protected:
    // Steps frames until the loader is done, 30 at most by default, so a stuck loader fails
    // instead of hanging. The assertion leaves only this helper, not the calling test. Completion
    // includes failure, so callers check success themselves.
    template <class L> static void Complete(const std::shared_ptr<L>& loader, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !loader->IsCompleted; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(loader->IsCompleted);
    }
};

TEST_F(LoadersTest, BytesComeFromTheDocumentCopyFirst) {
    // The same name also exists in the package, so reading the patched text proves which copy was
    // taken.
    WriteText(DocumentDir() / "cur_files_info.txt", "patched\r\n");
    auto bytes = LoaderFactory::LoadBytes("cur_files_info.txt", LoaderMode::Sync);
    ASSERT_TRUE(bytes->IsSuccess());
    EXPECT_EQ(std::string(bytes->Bytes()->begin(), bytes->Bytes()->end()), "patched\r\n");
    // A missing file is known at once, so even the async loader is complete on return, with no
    // frame stepped.
    for (LoaderMode mode : {LoaderMode::Sync, LoaderMode::Async}) {
        auto missing = LoaderFactory::LoadBytes("none.txt", mode);
        EXPECT_TRUE(missing->IsCompleted);
        EXPECT_TRUE(missing->IsError);
        EXPECT_EQ(missing->Bytes(), nullptr);
    }
}

TEST_F(LoadersTest, SyncFileLoadCallsBackBeforeReturning) {
    bool ok = false;
    std::string text;
    auto file = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync, [&](bool isOk, LoaderBase& l) {
        ok = isOk;
        // The callback receives the base type; the cast is valid because LoadFile creates a
        // LoaderFile. The text is copied into a local, so it can be compared after the call.
        text = static_cast<Quern::LoaderFile&>(l).ResultAs<Engine::TextAsset>()->Text();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "hello from a bundle\n");
    EXPECT_EQ(file->Asset()->Name(), "hello.txt");
}

TEST_F(LoadersTest, MissingBundleOrAssetCompletesWithAnError) {
    LogCapture log;
    // This bundle file exists but its content is no archive, so it fails on opening rather than on
    // lookup.
    WriteText(BundleDir() / "text/empty.txt.q", "not a zip");
    for (const char* url : {"text/none.txt", "text/empty.txt", "ui/other.prefab"}) {
        for (LoaderMode mode : {LoaderMode::Sync, LoaderMode::Async}) {
            SCOPED_TRACE(url);
            bool called = false;
            // The flag becomes true only if the callback ran and was told of a failure, so one
            // check covers both.
            auto file = LoaderFactory::LoadFile(url, mode, [&](bool ok, LoaderBase&) { called = !ok; });
            Complete(file);
            EXPECT_TRUE(called);
            EXPECT_TRUE(file->IsError);
        }
    }
    // A bundle that is there but lacks the asset the pack index puts in it.
    WriteText(DocumentDir() / "bundle_pack_info.txt", "::shared.q\ntex/ghost.png\n");
    // The index was already read by the loads above. Forcing a reload makes the new entry,
    // ghost.png in shared.q, known before it is requested.
    Quern::LoaderAsset::PreLoadManifest(true);
    EXPECT_EQ(Quern::LoaderAsset::GetBundleFromAsset("tex/ghost.png"), "shared.q");
    auto object = LoaderFactory::LoadObject("tex/ghost.png", LoaderMode::Async);
    Complete(object);
    EXPECT_TRUE(object->IsError);
    EXPECT_EQ(object->Asset(), nullptr);
}

TEST_F(LoadersTest, PackageWithoutManifestFailsItsLoads) {
    LogCapture log;
    // Removes the manifest bundle, without which dependencies cannot be looked up. Sync and async
    // loads must both end with an error rather than stay incomplete.
    std::filesystem::remove(BundleDir() / "linux");
    auto file = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    EXPECT_TRUE(file->IsCompleted);
    EXPECT_TRUE(file->IsError);
    auto atlas = LoaderFactory::LoadAtlas("tex/icons.png", LoaderMode::Async);
    Complete(atlas);
    EXPECT_TRUE(atlas->IsError);
    EXPECT_FALSE(log.Take().empty());
}

TEST_F(LoadersTest, DependenciesOpenBreadthFirstAndAreShared) {
    // Loading shared.q on its own first means that the main bundle finds it already open and has
    // to add a reference.
    auto shared = LoaderFactory::LoadAsset("shared.q", LoaderMode::Sync);
    auto main = LoaderFactory::LoadAsset("ui/main.prefab.q", LoaderMode::Async);
    Complete(main);
    ASSERT_TRUE(main->IsSuccess());
    std::vector<std::string> opened;
    for (const auto& [path, parser] : main->Parsers()) {
        opened.push_back(path);
        EXPECT_NE(parser->Bundle(), nullptr);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"shaders/unlit.shader.q", "shared.q", "ui/main.prefab.q"}));
    const auto& cache = Quern::ParserAsset::Cache();
    // Both loaders hold shared.q and the shader bundle, one reference each, which makes 2. The
    // shader count shows that shared.q brings in the shader bundle as its own dependency.
    EXPECT_EQ(cache.at("shared.q").refCount, 2);
    EXPECT_EQ(cache.at("shaders/unlit.shader.q").refCount, 2);

    // A Ref turns false once its object is destroyed, so it can watch the bundle without keeping
    // it open.
    Engine::Ref<Engine::AssetBundle> sharedBundle = shared->Bundle();
    // The count goes from 2 to 1 and the bundle must stay open for the main loader. Disposing of
    // that one takes the count to 0 and closes the bundle.
    shared->Dispose();
    EXPECT_TRUE(sharedBundle);
    EXPECT_EQ(cache.at("shared.q").refCount, 1);
    main->Dispose();
    EXPECT_FALSE(sharedBundle);
    EXPECT_TRUE(cache.empty());
}

TEST_F(LoadersTest, AsyncOpensOfOneBundleShareOneRequest) {
    auto a = LoaderFactory::LoadAsset("shared.q", LoaderMode::Async);
    auto b = LoaderFactory::LoadAsset("ui/main.prefab.q", LoaderMode::Async);
    // Checked before any frame is stepped: the second request joins the open that is still in
    // progress.
    EXPECT_EQ(Quern::ParserAsset::Cache().at("shared.q").refCount, 2);
    Complete(a);
    Complete(b);
    EXPECT_EQ(a->Bundle(), b->Parsers().at("shared.q")->Bundle());
    // The three bundles and the manifest bundle.
    EXPECT_EQ(Engine::AssetBundle::GetAllLoadedAssetBundles().size(), 4u);
}

TEST_F(LoadersTest, AssetLoaderDisposedWhileOpeningClosesItsBundles) {
    auto loader = LoaderFactory::LoadAsset("ui/main.prefab.q", LoaderMode::Async);
    // Disposal while the bundles are opening must give back the references already taken. The
    // loader then never completes, so waiting with Complete would fail here.
    loader->Dispose();
    Frames(3);
    EXPECT_FALSE(loader->IsCompleted);
    EXPECT_TRUE(Quern::ParserAsset::Cache().empty());
    EXPECT_EQ(Engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u); // the manifest bundle
}

TEST_F(LoadersTest, PatchedBundleReplacesThePackageCopy) {
    // This loader keeps the packaged bundle open throughout, so the patch has to replace a bundle
    // that is in use.
    auto held = LoaderFactory::LoadAsset("shared.q", LoaderMode::Sync);
    Engine::Ref<Engine::Object> oldTexture = held->Bundle()->LoadAsset("a.png");
    ASSERT_TRUE(oldTexture);
    // A patch writes a new copy into the document folder, then start-up rebuilds the index.
    const std::filesystem::path src = root / "patch";
    WriteText(src / "lua/Main.lua", "return 1\n");
    std::filesystem::create_directories(src / "assets/tex");
    // The icons image is packed under the name a.png. It is 64 pixels wide whereas the packaged
    // a.png is 512, so the width tells which copy was loaded.
    std::filesystem::copy_file(FixtureSource() / "assets/tex/icons.png", src / "assets/tex/a.png");
    WriteText(src / "assets/layout.json", R"({"bundles": [{"name": "shared.q", "assets": ["tex/a.png"]}]})");
    ASSERT_EQ(RunPacker(src, root / "patched"), 0);
    std::filesystem::create_directories(DocumentDir());
    // The packed file is placed at the top of the document folder under its bundle name, where it
    // takes precedence over the package.
    std::filesystem::copy_file(root / "patched/StreamingAssets/bundles/Linux/shared.q",
                               DocumentDir() / "shared.q");
    Quern::LoaderAsset::PreLoadManifest(true);
    auto main = LoaderFactory::LoadAsset("ui/main.prefab.q", LoaderMode::Sync);
    // Opening the bundle again closes the old copy together with its assets, even though the first
    // loader still refers to it. Pointers taken from the old copy are invalid from here on.
    EXPECT_FALSE(oldTexture);
    auto* texture = main->Parsers().at("shared.q")->Bundle()->LoadAsset<Engine::Texture2D>("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 64);
    // The first loader's reference carries over to the new copy, so it is counted together with
    // the main loader's.
    EXPECT_EQ(Quern::ParserAsset::Cache().at("shared.q").refCount, 2);
}

TEST_F(LoadersTest, ObjectLoaderInstancesAndClones) {
    // Two requests with different case and mode share one loader, so the count is 2 and two
    // releases are needed at the end.
    auto first = LoaderFactory::LoadObject("UI/Main.prefab", LoaderMode::Sync);
    auto second = LoaderFactory::LoadObject("ui/main.prefab", LoaderMode::Async);
    ASSERT_EQ(first, second);
    ASSERT_TRUE(first->IsSuccess());
    Engine::GameObject* instance = first->Asset();
    ASSERT_NE(instance, nullptr);
    // Asset returns the same instance on repeated calls; further copies come from GetClone.
    EXPECT_EQ(first->Asset(), instance);
    EXPECT_EQ(instance->Name(), "MainWindow(Clone)");
    EXPECT_EQ(instance->Layer(), 5);

    auto* pointer = instance->GetComponent<TestPointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->fieldsSetBeforeAwake);
    EXPECT_FLOAT_EQ(pointer->speed, 2.5f);
    Engine::GameObject& button = instance->GetTransform().GetChild(0).GetGameObject();
    // Root and button refer to each other, which checks that references inside the prefab lead to
    // objects of this instance.
    EXPECT_EQ(pointer->target.Get(), &button);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_EQ(button.GetComponent<TestPointer>()->target.Get(), pointer);

    Engine::GameObject& parent = Engine::GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    Engine::GameObject* clone = first->GetClone(&parent.GetTransform());
    ASSERT_NE(clone, nullptr);
    // The parent stands at x = 10, yet the clone's local x is 1: the prefab's local position is
    // kept relative to the new parent.
    EXPECT_FLOAT_EQ(clone->GetTransform().LocalPosition().x, 1.0f);
    auto* clonePointer = clone->GetComponent<TestPointer>();
    // The clone's reference must lead to its own button, not to the button of the first instance.
    EXPECT_EQ(clonePointer->target.Get(), &clone->GetTransform().GetChild(0).GetGameObject());
    EXPECT_EQ(clonePointer->label, "root");

    Engine::Ref<Engine::GameObject> instanceRef = instance;
    Engine::Ref<Engine::GameObject> cloneRef = clone;
    LoaderFactory::ReleaseLoader(first, false);
    // The second release uses up the count and asks for an immediate collection. The loader takes
    // both its instance and its clone with it.
    LoaderFactory::ReleaseLoader(first, true);
    Frames(2);
    EXPECT_TRUE(first->IsDisposed);
    EXPECT_FALSE(instanceRef);
    EXPECT_FALSE(cloneRef);
}

TEST_F(LoadersTest, SceneLoadsActivatesAndUnloadsOnlyItself) {
    Engine::Scene& start = Engine::SceneManager::GetActiveScene();
    auto scene = LoaderFactory::LoadingStart("scenes/level1.scene");
    EXPECT_EQ(scene->SceneName(), "level1");
    // The rate is read before any frame, when nothing has been loaded, and reaches 1 on
    // completion.
    EXPECT_FLOAT_EQ(LoaderFactory::GetSceneLoadRate(), 0.0f);
    Complete(scene);
    ASSERT_TRUE(scene->IsSuccess());
    EXPECT_FLOAT_EQ(LoaderFactory::GetSceneLoadRate(), 1.0f);
    Engine::Scene& active = Engine::SceneManager::GetActiveScene();
    EXPECT_EQ(active.Name(), "level1");
    EXPECT_NE(Engine::GameObject::Find("Ground"), nullptr);
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("DevOnly"), nullptr);
    // The placeholder of the scene bundle marks the file loader's success.
    auto* file = std::any_cast<std::shared_ptr<LoaderBase>>(&scene->ResultObject);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(static_cast<Quern::LoaderFile&>(**file).Asset()->Name(), "~scenes/level1.scene");

    // Another scene going away does not end this loader.
    Engine::Scene& other = Engine::SceneManager::CreateScene("other");
    bool unloaded = false;
    // The callback belongs to the unloading of this loader's scene. Removing the unrelated scene
    // right after must not trigger it.
    scene->UnloadAsync([&] { unloaded = true; });
    Engine::SceneManager::UnloadScene(other);
    EXPECT_FALSE(unloaded);
    Frames(2);
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(scene->IsDisposed);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("level1"), nullptr);
    // The scene that was active at the start has to survive, found by its handle.
    EXPECT_NE(Engine::SceneManager::FindScene(start.Handle()), nullptr);
}

TEST_F(LoadersTest, SceneNamedWithOtherCaseCompletesWithAnError) {
    LogCapture log;
    auto scene = LoaderFactory::LoadScene("scenes/Level2.scene", LoaderMode::Async);
    Complete(scene);
    EXPECT_TRUE(scene->IsError);
    // The scene itself was loaded under its real name, so the error comes from the mismatch in
    // case and not from a missing bundle.
    EXPECT_NE(Engine::SceneManager::GetSceneByName("Level2"), nullptr);
}

TEST_F(LoadersTest, TextureAtlasClipAndShaderLoaders) {
    auto atlas = LoaderFactory::LoadAtlas("tex/icons.png", LoaderMode::Async);
    // Before completion a sprite query answers null instead of waiting or failing.
    EXPECT_EQ(atlas->GetSprite("sword"), nullptr);
    Complete(atlas);
    EXPECT_NE(atlas->GetSprite("sword"), nullptr);

    auto texture = LoaderFactory::LoadTexture("tex/a.png", LoaderMode::Sync);
    Complete(texture);
    ASSERT_TRUE(texture->IsSuccess());
    // The middle number is width times height, 512 * 256 = 131072.
    EXPECT_EQ(texture->Desc(), "512*256-131072-RGB24");
    EXPECT_EQ(texture->Asset()->GetPixel(3, 3), Engine::Color(1, 128 / 255.0f, 0, 1));

    ASSERT_NE(atlas->GetSprite("shield"), nullptr);
    EXPECT_FLOAT_EQ(atlas->GetSprite("shield")->rect[0], 32.0f);
    EXPECT_EQ(atlas->GetSprite("axe"), nullptr);

    auto clips = LoaderFactory::LoadAnimClip("anim/hero.anim", LoaderMode::Sync);
    Complete(clips);
    ASSERT_NE(clips->GetAnimClip("run"), nullptr);
    EXPECT_FLOAT_EQ(clips->GetAnimClip("run")->length, 0.8f);
    EXPECT_TRUE(clips->GetAnimClip("idle")->loop);

    // A bundle without sprites still counts as a successful atlas load; it just has nothing to
    // return by name.
    auto empty = LoaderFactory::LoadAtlas("text/hello.txt", LoaderMode::Sync);
    Complete(empty);
    EXPECT_TRUE(empty->IsSuccess());
    EXPECT_EQ(empty->GetSprite("x"), nullptr);

    auto shader = LoaderFactory::LoadShader("shaders/unlit.shader.q", LoaderMode::Async);
    Complete(shader);
    ASSERT_TRUE(shader->IsSuccess());
    EXPECT_EQ(shader->ShaderAsset()->Name(), "Custom/Unlit");
    // A loaded shader can also be found by its name, which the material loader's fallback depends
    // on.
    EXPECT_EQ(Quern::QTool::FindShader("Custom/Unlit"), shader->ShaderAsset());
    auto missing = LoaderFactory::LoadShader("shaders/none.shader.q", LoaderMode::Async);
    Complete(missing);
    EXPECT_TRUE(missing->IsError);
}

TEST_F(LoadersTest, AudioAndFontCarryTheirFileMetadata) {
    auto sound = LoaderFactory::LoadAudio("sfx/beep.wav", LoaderMode::Sync);
    auto* clip = sound->ResultAs<Engine::AudioClip>();
    ASSERT_NE(clip, nullptr);
    // A quarter of a second at 8000 samples per second is 2000 samples in one channel.
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 8000);

    const std::filesystem::path ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(ttf)) {
        // Skipping ends the test at this point, but the audio checks above have already run.
        GTEST_SKIP() << "no system font to pack";
    }
    const std::filesystem::path src = root / "fonts";
    WriteText(src / "lua/Main.lua", "return 1\n");
    std::filesystem::create_directories(src / "assets/fonts");
    std::filesystem::copy_file(ttf, src / "assets/fonts/Sans.ttf");
    WriteText(src / "assets/fonts/broken.ttf", "not a font");
    // Packs over the fixture's package, so the assets are reset before the next load to make the
    // new content visible. The broken font does not stop the packer; it fails later, on loading.
    ASSERT_EQ(RunPacker(src, root / "package"), 0);
    ResetAssets();
    auto font = LoaderFactory::LoadFont("fonts/sans.ttf", LoaderMode::Sync);
    auto* f = font->ResultAs<Engine::Font>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(f->UnitsPerEm(), 2048);
    LogCapture log;
    EXPECT_TRUE(LoaderFactory::LoadFont("fonts/broken.ttf", LoaderMode::Sync)->IsError);
}

TEST_F(LoadersTest, MaterialIsBuiltFromItsDescription) {
    auto red = LoaderFactory::LoadMaterial("mats/red.asset", LoaderMode::Sync);
    // A material needs its shader and textures first, so even a sync request is still incomplete
    // on return and needs frames.
    EXPECT_FALSE(red->IsCompleted);
    Complete(red);
    ASSERT_TRUE(red->IsSuccess());
    Engine::Material* m = red->Mat();
    EXPECT_EQ(m->Name(), "Red");
    EXPECT_EQ(m->GetShader()->Name(), "Custom/Unlit");
    ASSERT_NE(m->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m->GetTextureScale("_MainTex"), (Engine::Material::Vector2{2, 2}));
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Engine::Material::Vector2{0.5f, 0}));
    EXPECT_EQ(m->GetColor("_Color"), Engine::Color(1, 0.5f, 0, 1));
    // An unknown property name gives a default colour and no error.
    EXPECT_EQ(m->GetColor("_Missing"), Engine::Color());
    EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(m->GetVector("_Params"), (Engine::Material::Vector4{0, 1, 2, 3}));

    // The shader bundle is missing: the shader is found by name; the texture loader is shared.
    auto fallback = LoaderFactory::LoadMaterial("mats/fallback.asset", LoaderMode::Async);
    Complete(fallback);
    ASSERT_TRUE(fallback->IsSuccess());
    EXPECT_EQ(fallback->Mat()->GetShader(), m->GetShader());
    // This description ends up with the default scale of 1, although it shares its texture with
    // the red material at scale 2: scale belongs to the material.
    EXPECT_EQ(fallback->Mat()->GetTextureScale("_MainTex"), (Engine::Material::Vector2{1, 1}));
    ASSERT_EQ(fallback->TextureLoaders().size(), 1u);
    EXPECT_EQ(fallback->TextureLoaders()[0], red->TextureLoaders()[0]);
    EXPECT_EQ(red->TextureLoaders()[0]->RefCount, 2);
    // GetTexture returns a more general type, hence the cast. The Ref then shows whether the
    // texture outlives the release below.
    Engine::Ref<Engine::Texture2D> texture = dynamic_cast<Engine::Texture2D*>(m->GetTexture("_MainTex"));
    // The texture loader goes from two references to one, so the red material's texture must
    // survive the collection.
    LoaderFactory::ReleaseLoader(fallback, true);
    Frames(2);
    EXPECT_TRUE(texture);

    LogCapture log;
    // One description cannot be used and the other is absent; both must end in an error rather
    // than leave the loader waiting.
    for (const char* url : {"mats/broken.asset", "mats/none.asset"}) {
        auto bad = LoaderFactory::LoadMaterial(url, LoaderMode::Async);
        Complete(bad);
        EXPECT_TRUE(bad->IsError) << url;
    }
}

TEST_F(LoadersTest, AndroidProfileLoadsOutOfThePackageZip) {
    // Switched before the first load, so that bundles and file list are read out of the package
    // archive instead of a folder.
    UseAndroid();
    auto text = LoaderFactory::LoadFile("text/hello.txt", LoaderMode::Sync);
    ASSERT_TRUE(text->IsSuccess());
    EXPECT_EQ(text->ResultAs<Engine::TextAsset>()->Text(), "hello from a bundle\n");
    auto object = LoaderFactory::LoadObject("ui/main.prefab", LoaderMode::Async);
    Complete(object);
    EXPECT_TRUE(object->IsSuccess());
    const auto& files = LoaderFactory::LoadLocalFiles(false);
    // The local file list has to include entries inside the archive, here the Lua bundle.
    EXPECT_NE(std::find(files.begin(), files.end(), "lua64/lua.luabundle.q"), files.end());
}

} // namespace
