/*
 * Keeps the process's one SDK in a function-local static shared by Current, Install and the reset
 * at the engine's end. Listeners belong to one SDK object and are held as plain pointers that are
 * never deleted here.
 */
#include "engine/sdk/AdvertSdk.h"

#include "engine/core/ProcessState.h"
#include "engine/sdk/AdvertSimulator.h"

#include <algorithm>

namespace umbra {
namespace {

std::unique_ptr<AdvertSdk>& InstalledSdk() {
    static std::unique_ptr<AdvertSdk> sdk;
    return sdk;
}

[[maybe_unused]] const bool uninstalledWhenTheEngineEnds =
    ProcessState::Register("the installed advert SDK", ResetAt::End, [] { InstalledSdk().reset(); });

} // namespace

AdvertSdk& AdvertSdk::Current() {
    auto& sdk = InstalledSdk();
    if (!sdk) sdk = std::make_unique<AdvertSimulator>();
    return *sdk;
}

// The SDK installed before is destroyed along with its list of listeners; none are carried over to
// the new one.
void AdvertSdk::Install(std::unique_ptr<AdvertSdk> sdk) {
    InstalledSdk() = std::move(sdk);
}

void AdvertSdk::AddRewardedVideoListener(RewardedVideoListener* listener) {
    if (listener && !IsSubscribed(listener)) listeners_.push_back(listener);
}

void AdvertSdk::RemoveRewardedVideoListener(RewardedVideoListener* listener) {
    std::erase(listeners_, listener);
}

bool AdvertSdk::IsSubscribed(const RewardedVideoListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

} // namespace umbra
