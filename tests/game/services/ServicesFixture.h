#pragma once
// A running game with a fresh Android bridge recorder and a fresh advert simulator, started with a
// valid app key and one-second videos; analytics events are read back from the recorded bridge calls.
#include "engine/core/Settings.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/sdk/AdvertSimulator.h"
#include "game/services/IronSourceSDK.h"
#include "game/tables/format/TableResources.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace umbra::test {

class ServicesFixture : public GameFixture {
protected:
    static constexpr const char* kAppKey = "0A1B2C3D";

    void SetUp() override {
        GameFixture::SetUp();
        InstallServices();
    }

    /// What SetUp installs, again for each new engine a test starts (the engine's end forgets them).
    void InstallServices() {
        bridge = &DesktopBridge::InstallNew();
        auto simulator = std::make_unique<AdvertSimulator>();
        sdk = simulator.get();
        AdvertSdk::Install(std::move(simulator));
        Settings::Set(IronSourceSDK::kAppKeySetting, kAppKey);
        Settings::Set("advert.videoSeconds", 1.0);
    }

    /// The analytics events sent through the activity so far, each as "name" or "name=value".
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const BridgeCall& call : bridge->ActivityCalls("UMengLogEvent")) {
            std::string event = BridgeString(call.args.at(0));
            if (call.args.size() > 1) event += "=" + BridgeString(call.args[1]);
            events.push_back(event);
        }
        return events;
    }
    /// A first scene holding GameApp and the packaged main scene, so LoadScene(0) starts the game on the
    /// packaged content.
    void PrepareStartScenes() {
        CopyPackaged({"Prefab", "Texture", "Sound", "Scenes/Main.json"});
        WriteAsset(
            "Scenes/Loading.json",
            R"({"name": "Loading", "objects": [{"name": "GameApp", "components": [{"type": "GameApp"}]}]})");
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        // Start-up stops on tables no level can be played with; these scenes start on the packaged ones.
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
    }
    /// Frames enough for a one-second video to run to its end.
    void WatchToTheEnd() { Frames(52); }

    DesktopBridge* bridge = nullptr;
    AdvertSimulator* sdk = nullptr;
};

} // namespace umbra::test
