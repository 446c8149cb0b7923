/*
 * Runs the application host headless and checks how it joins window, events and engine. Start
 * opens the host, builds an engine with a camera and a recording behaviour, attaches it and runs
 * one warm-up frame. A test then pushes SDL events or resizes the window, calls RunFrame or Run,
 * and looks at the engine, the input, the hook journal or a saved picture. The journal is static
 * and outlives a single host, so Start clears it. Tests that loop over cases call TearDown
 * themselves to start each case with a new engine.
 */
#include "engine/platform/AppHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/SdlEvents.h"
#include "tests/support/TempFolder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace umbra {
namespace {

using test::HookRecorder;
using test::KeyDown;

class AppHostTest : public ::testing::Test {
protected:
    static constexpr int Width = 90;
    static constexpr int Height = 160;

    void TearDown() override {
        // The host is attached to the engine, so it closes while the engine still exists. Some
        // tests call TearDown by hand and the framework calls it again afterwards, so both steps
        // must stand being repeated.
        host_.Close();
        engine_.reset();
    }

    /// A headless host with an engine whose scene has a camera and a recording behaviour, warmed up by
    /// one frame so every behaviour has started and the window's own start-up events are gone.
    void Start(HostConfig config = {}) {
        // These settings replace whatever window the caller's config asked for; the rest of the
        // config is kept. The assertions below need a function that returns void, as they leave it
        // with a plain return.
        config.window.headless = true;
        config.window.width = Width;
        config.window.height = Height;
        ASSERT_TRUE(host_.Open(config));
        engine_ = std::make_unique<Engine>();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 10, 0});
        eye->GetTransform()->SetEulerAngles({90, 0, 0});
        camera_ = eye->AddComponent<Camera>();
        GameObject::Create("Recorder")->AddComponent<HookRecorder>()->label = "app";
        host_.Attach(*engine_);
        ASSERT_TRUE(host_.RunFrame());
        HookRecorder::journal.clear();
    }

    static void Push(const SDL_Event& event) {
        // SDL_PushEvent wants a pointer it may write through, hence the copy. It answers 1 when
        // the event was queued, 0 when a filter dropped it and a negative number on an error.
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    SDL_Event WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        // Carries the id of the host's real window, as an event from SDL itself would.
        event.window.windowID = SDL_GetWindowID(host_.GetWindow().Handle());
        return event;
    }
    static SDL_Event AppEvent(SDL_EventType type) {
        SDL_Event event{};
        event.type = type;
        return event;
    }
    /// The application moments the recorder saw, without the per-frame hooks.
    static std::vector<std::string> Moments() {
        std::vector<std::string> moments;
        // Pause and Focus are matched by their beginning because their entries carry the new
        // state, as in "Pause(true)"; Quit has none.
        for (const std::string& hook : HookRecorder::Of("app"))
            if (hook.starts_with("Pause") || hook.starts_with("Focus") || hook == "Quit")
                moments.push_back(hook);
        return moments;
    }

    AppHost host_;
    std::unique_ptr<Engine> engine_;
    Camera* camera_ = nullptr;
};

// Two batches of events, each followed by one host frame, and the moments expected from both
// together. A case with no application event puts SDL_FIRSTEVENT in its place, since an empty slot
// is needed and SDL sends no event of that type.
struct MomentCase {
    std::string name;
    std::vector<SDL_WindowEventID> windowEvents; // sent after the application event, if any
    SDL_EventType appEvent;                      // SDL_FIRSTEVENT: none
    std::vector<SDL_WindowEventID> laterWindowEvents;
    SDL_EventType laterAppEvent;
    std::vector<std::string> expected;
};

class AppHostMomentTest : public AppHostTest, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(AppHostMomentTest, EventsBecomeTheEnginesMomentsOncePerChange) {
    const MomentCase& c = GetParam();
    Start();
    if (c.appEvent != SDL_FIRSTEVENT) Push(AppEvent(c.appEvent));
    for (SDL_WindowEventID id : c.windowEvents)
        Push(WindowEvent(id));
    // The first batch gets its own frame, so a change and its undoing are seen as two changes. The
    // second call still reads events when the first batch has minimised the window.
    host_.RunFrame();
    if (c.laterAppEvent != SDL_FIRSTEVENT) Push(AppEvent(c.laterAppEvent));
    for (SDL_WindowEventID id : c.laterWindowEvents)
        Push(WindowEvent(id));
    host_.RunFrame();
    // In the background case the application event and the minimise event give a single
    // Pause(true), and Focus(false) comes ahead of it although the background event was pushed
    // first. On the way back Pause(false) comes before Focus(true).
    EXPECT_EQ(Moments(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, AppHostMomentTest,
    ::testing::Values(
        MomentCase{"FocusLostAndRegained",
                   {SDL_WINDOWEVENT_FOCUS_LOST},
                   SDL_FIRSTEVENT,
                   {SDL_WINDOWEVENT_FOCUS_GAINED},
                   SDL_FIRSTEVENT,
                   {"Focus(false)", "Focus(true)"}},
        MomentCase{"MinimiseAndRestore",
                   {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED},
                   SDL_FIRSTEVENT,
                   {SDL_WINDOWEVENT_RESTORED},
                   SDL_FIRSTEVENT,
                   {"Pause(true)", "Pause(false)"}},
        // Android reports the trip to the background twice: as application and as window events.
        MomentCase{"BackgroundAndForeground",
                   {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
                   SDL_APP_WILLENTERBACKGROUND,
                   {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
                   SDL_APP_DIDENTERFOREGROUND,
                   {"Focus(false)", "Pause(true)", "Pause(false)", "Focus(true)"}},
        MomentCase{"RestoringAWindowThatWasNotMinimisedIsNoMoment",
                   {SDL_WINDOWEVENT_RESTORED},
                   SDL_FIRSTEVENT,
                   {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MAXIMIZED},
                   SDL_FIRSTEVENT,
                   {}}),
    [](const auto& param) { return param.param.name; });

TEST_F(AppHostTest, QuitEventsEndTheLoopAfterOneLastFrameWithOneQuitMoment) {
    for (SDL_EventType quit : {SDL_QUIT, SDL_APP_TERMINATING}) {
        SCOPED_TRACE(quit == SDL_QUIT ? "SDL_QUIT" : "SDL_APP_TERMINATING");
        Start();
        // Taken after the warm-up frame, so only frames caused by the quit event are counted.
        int64_t frames = engine_->FrameCount();
        Push(AppEvent(quit));
        // False means the loop should end, yet the engine still runs one whole frame in this call.
        EXPECT_FALSE(host_.RunFrame());
        EXPECT_EQ(engine_->FrameCount(), frames + 1);
        EXPECT_FALSE(host_.RunFrame());
        // Neither the extra RunFrame nor a second Detach may add another Quit to the journal.
        host_.Detach();
        host_.Detach();
        EXPECT_EQ(Moments(), std::vector<std::string>{"Quit"});
        TearDown();
    }
}

TEST_F(AppHostTest, NoFramesRunWhileMinimised) {
    Start();
    int64_t frames = engine_->FrameCount();
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // True although no engine frame runs: being minimised is no reason to end the loop.
    EXPECT_TRUE(host_.RunFrame());
    EXPECT_TRUE(host_.RunFrame());
    EXPECT_EQ(engine_->FrameCount(), frames);
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // The restore event and the engine's next frame belong to the same call, so no frame is lost
    // on return.
    EXPECT_TRUE(host_.RunFrame());
    EXPECT_EQ(engine_->FrameCount(), frames + 1);
}

TEST_F(AppHostTest, HeadlessFramesStepAFixedTime) {
    struct Case {
        std::optional<float> fixed;
        double expectedPerFrame;
    };
    // Three frames move the clock by 0.05 seconds at the default sixtieth and by 0.15 at 0.05
    // each, however long they really took. The small tolerance covers steps given as float.
    for (const Case& c : {Case{std::nullopt, 1.0 / 60}, Case{0.05f, 0.05}}) {
        HostConfig config;
        config.fixedDeltaTime = c.fixed;
        Start(config);
        double before = engine_->Now();
        for (int i = 0; i < 3; ++i)
            host_.RunFrame();
        EXPECT_NEAR(engine_->Now() - before, 3 * c.expectedPerFrame, 1e-5);
        TearDown();
    }
}

TEST_F(AppHostTest, RunWritesTheLastFrameAsAPngOfTheWindowSize) {
    test::TempFolder folder;
    HostConfig config;
    config.frames = 4;
    config.screenshot = folder / "last.png";
    Start(config);
    EXPECT_FALSE(host_.GetWindow().IsSoftware());
    // The scene draws nothing over the clear colour, so it can be read back from the picture: 0.2,
    // 0.6 and 0.8 times 255 give the 51, 153 and 204 expected below.
    engine_->Service<RenderWorld>().SetClear(true, {0.2f, 0.6f, 0.8f, 1});
    EXPECT_TRUE(host_.Run());
    EXPECT_EQ(host_.FramesRun(), 4);

    SDL_Surface* picture = IMG_Load(config.screenshot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, Width);
    EXPECT_EQ(picture->h, Height);
    // On a little-endian machine this format lays the bytes out as red, green, blue, alpha. The
    // pixel read is the middle one, row 80 and column 45; rows are stepped by pitch because a
    // surface may pad them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (Height / 2) * rgba->pitch + (Width / 2) * 4;
    EXPECT_NEAR(p[0], 51, 2);
    EXPECT_NEAR(p[1], 153, 2);
    EXPECT_NEAR(p[2], 204, 2);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
}

TEST_F(AppHostTest, UndrawnFramesOpenNoRendererAndRasteriseNoPictureYetKnowTheScreen) {
    test::TempFolder folder;
    std::ofstream(folder / "dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                      << R"(<rect width="10" height="10" fill="red"/></svg>)";
    std::shared_ptr<Texture> texture(Texture::FromFile(folder / "dot.svg"));
    ASSERT_NE(texture, nullptr);
    // The size is known from the file alone; the raster count checked at the end shows that no
    // picture was made for it.
    EXPECT_EQ(texture->Width(), 10);
    HostConfig config;
    config.render = false;
    Start(config);
    // A visible sprite gives the frames something they would have to rasterise if they were drawn.
    GameObject::Create("Dot")->AddComponent<SpriteRenderer>()->SetSprite(Sprite::WholeTexture(texture, ""));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(host_.RunFrame());
    EXPECT_EQ(host_.GetWindow().Renderer(), nullptr);
    EXPECT_EQ(engine_->Service<RenderWorld>().GetRenderer(), nullptr);
    EXPECT_EQ(texture->RasterCount(), 0u);
    EXPECT_EQ(Input::Get().ScreenSize(), Vector2(Width, Height));
}

TEST_F(AppHostTest, ScreenshotIntoAMissingFolderFailsTheRun) {
    HostConfig config;
    config.frames = 2;
    config.screenshot = "/nonexistent-folder/shot.png";
    Start(config);
    test::ExpectLoggedError expected("Cannot save the screenshot '/nonexistent-folder/shot.png'");
    // The frames themselves run; it is the failed save that makes Run answer false.
    EXPECT_FALSE(host_.Run());
}

TEST_F(AppHostTest, QuittingWhileMinimisedDrawsNoFrameAndSaysWhyThereIsNoScreenshot) {
    test::TempFolder folder;
    HostConfig config;
    config.screenshot = folder / "never.png";
    Start(config);
    int64_t frames = engine_->FrameCount();
    // Both events are waiting before Run begins, and no frame limit is set, so the quit event is
    // what ends the loop. Unlike a quit with the window open, no last frame is run, which leaves
    // nothing to save.
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Push(AppEvent(SDL_QUIT));
    test::ExpectLoggedError expected("no screenshot for");
    EXPECT_FALSE(host_.Run());
    EXPECT_EQ(engine_->FrameCount(), frames);
    EXPECT_FALSE(std::filesystem::exists(config.screenshot));
}

// A left press at a point given in window pixels, counted from the top left corner and with the
// bars included.
SDL_Event MouseDown(SDL_Window* window, int x, int y) {
    return test::MouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y, 0, SDL_BUTTON_LEFT, SDL_GetWindowID(window));
}

TEST_F(AppHostTest, AWindowOfAnotherShapeKeepsThePicturesShapeBetweenBarsAndTouchesMapThroughThem) {
    struct Case {
        const char* name;
        int width, height;
        SDL_Rect picture;
    };
    // The picture keeps the 90 by 160 shape and is centred. At 200 by 160 the height limits it: 90
    // wide, with (200 - 90) / 2 = 55 on each side. At 90 by 240 the width does: (240 - 160) / 2 =
    // 40 above and below. At 200 by 100 the width is 56.25, cut to 56, which leaves 72 on each
    // side.
    const Case cases[] = {
        {"wider: bars left and right", 200, 160, {55, 0, 90, 160}},
        {"taller: bars above and below", 90, 240, {0, 40, 90, 160}},
        {"smaller and wide", 200, 100, {72, 0, 56, 100}},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        SDL_Window* window = host_.GetWindow().Handle();
        SDL_SetWindowSize(window, c.width, c.height);
        // The new window size is taken in by a frame before anything is measured or touched.
        host_.RunFrame();
        const SDL_Rect picture = host_.GetWindow().PictureRect();
        EXPECT_TRUE(SDL_RectEquals(&picture, &c.picture));
        // Compared with the whole-pixel picture, so the last case expects 0.56 and not the exact
        // 0.5625.
        EXPECT_NEAR(camera_->Aspect(), static_cast<float>(c.picture.w) / c.picture.h, 1e-4)
            << "the world keeps its portrait view";
        EXPECT_EQ(Input::Get().ScreenSize(), Vector2(c.picture.w, c.picture.h));

        Push(MouseDown(window, c.picture.x + 10, c.picture.y + 30));
        host_.RunFrame();
        ASSERT_EQ(Input::Get().TouchCount(), 1);
        // Input counts from the bottom left of the picture. In the first case the press at window
        // point (65, 30) becomes (10, 130), in the last one (82, 30) becomes (10, 70).
        EXPECT_EQ(Input::Get().GetTouch(0).position, Vector2(10, c.picture.h - 30));

        const std::filesystem::path shot = folder / "shot.png";
        ASSERT_TRUE(host_.GetWindow().SaveFrame(shot));
        SDL_Surface* saved = IMG_Load(shot.c_str());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->w, c.picture.w) << "a screenshot is the picture, without the bars";
        EXPECT_EQ(saved->h, c.picture.h);
        SDL_FreeSurface(saved);
        TearDown();
    }
}

TEST_F(AppHostTest, AFingerThatComesDownOnABarTouchesNothing) {
    Start();
    SDL_Window* window = host_.GetWindow().Handle();
    // The picture covers x 55 to 145 of this window. The mouse at 20 is on the left bar; the
    // finger's place is a fraction of the window, so 0.95 means 190, on the right bar.
    SDL_SetWindowSize(window, 200, 160);
    host_.RunFrame();
    Push(MouseDown(window, 20, 80));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.x = 0.95f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    host_.RunFrame();
    EXPECT_EQ(Input::Get().TouchCount(), 0);
}

TEST_F(AppHostTest, F11AndAltEnterSwitchFullScreenAndEnterAloneDoesNot) {
    Start();
    const Window& window = host_.GetWindow();
    ASSERT_FALSE(window.IsFullscreen());
    // The three keys switch full screen on, off and on again. The test thus ends in full screen,
    // where a switch by Enter alone would show.
    const SDL_Event keys[] = {KeyDown(SDLK_F11), KeyDown(SDLK_RETURN, KMOD_LALT), KeyDown(SDLK_KP_ENTER, KMOD_RALT)};
    bool expected = false;
    for (const SDL_Event& key : keys) {
        Push(key);
        host_.RunFrame();
        expected = !expected;
        EXPECT_EQ(window.IsFullscreen(), expected);
    }
    Push(KeyDown(SDLK_RETURN));
    host_.RunFrame();
    EXPECT_EQ(window.IsFullscreen(), expected) << "Enter alone is no switch";
}

TEST_F(AppHostTest, TheWindowsPlaceAndSizeAreKeptForTheNextStart) {
    test::TempFolder folder;
    HostConfig config;
    config.placementFile = folder / "window.json";
    Start(config);
    SDL_SetWindowSize(host_.GetWindow().Handle(), 120, 300);
    host_.RunFrame();
    // Closing the host is what keeps the placement, so the file is looked for only after this.
    TearDown();
    ASSERT_TRUE(std::filesystem::exists(config.placementFile));

    // Opened without an engine and asking for 90 by 160, so a window of 120 by 300 can only come
    // from the file.
    HostConfig again;
    again.placementFile = config.placementFile;
    again.window.headless = true;
    again.window.width = Width;
    again.window.height = Height;
    ASSERT_TRUE(host_.Open(again));
    EXPECT_EQ(host_.GetWindow().Size().x, 120);
    EXPECT_EQ(host_.GetWindow().Size().y, 300);
    // Closed before the file is overwritten below, because closing stores the placement again and
    // would replace the broken text.
    host_.Close();

    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Open reads it. A width that is no number spoils the whole file, and the window falls
    // back to the configured size.
    std::ofstream(config.placementFile) << "{\"x\": 1, \"width\": \"wide\"}";
    {
        test::ExpectLoggedError expected("cannot be read; the window opens as new");
        ASSERT_TRUE(host_.Open(again));
    }
    EXPECT_EQ(host_.GetWindow().Size().x, Width);
    host_.Close(); // while its folder is there to keep the placement in
}

TEST_F(AppHostTest, PointerEventsReachInputInTheSameFrame) {
    Start();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 30;
    press.button.y = 40;
    press.button.windowID = SDL_GetWindowID(host_.GetWindow().Handle());
    Push(press);
    host_.RunFrame();
    ASSERT_EQ(Input::Get().TouchCount(), 1);
    // The window still has its first shape, so there are no bars and only the y axis turns over:
    // 160 - 40 = 120.
    EXPECT_EQ(Input::Get().GetTouch(0).position, Vector2(30, Height - 40));
}

} // namespace
} // namespace umbra
