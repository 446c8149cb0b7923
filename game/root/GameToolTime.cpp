/*
 * Asks the time service for the time and answers GetTime from that reading plus the game clock, or
 * from the device clock when there is no usable answer. GetServetTime starts the routine
 * GetSeverTime, which sets the shared values that GetTime reads and finally raises the count that
 * OfflineReturn waits on.
 */
#include "game/root/GameToolTime.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpsGet.h"
#include "game/frame/DebugTools.h"
#include "game/frame/TaskManager.h"
#include "game/root/GameApp.h"
#include "game/root/ServerTimeReply.h"

#include <chrono>

namespace GameTool {
namespace {

// Each run asks the time service anew.
[[maybe_unused]] const bool forgottenWithEachRun =
    umbra::ProcessState::Register("the time service's answer", umbra::ResetAt::StartAndEnd, [] {
        ServerTime = umbra::DateTime::MinValue();
        GameTimerScend = 0;
        IsServerTimeDownload = false;
        TimeRequestsDone = 0;
    });

umbra::HttpsRequest TimeServiceRequest() {
    umbra::HttpsRequest request;
    request.host = umbra::Settings::GetString("timeService.host");
    request.port = umbra::Settings::GetInt("timeService.port", 0, 0, 65535);
    request.caBundleFile = umbra::Settings::GetString("timeService.caFile");
    // A small answer that has not come within a minute is not coming; the device clock serves instead.
    request.timeout =
        std::chrono::milliseconds(umbra::Settings::GetInt("timeService.timeoutMs", 10'000, 1, 60'000));
    request.path = "/cgi-bin/gts/time5a.pr";
    request.query = "a=1";
    return request;
}

// Why an answer gave no time, for the log.
std::string NoTimeReason(const umbra::HttpsResponse& response) {
    // A request that did not succeed is explained by its own error; the status is looked at only
    // after that.
    if (!response.succeeded) return response.error;
    if (!ServerTimeReply::CarriesATime(response.status))
        return "HTTP status " + std::to_string(response.status);
    return "unreadable answer";
}

} // namespace

int64_t GetTime() {
    // If the service answered 12:00:00 when GameTime was 5, then at GameTime 65 this gives
    // 12:01:00.
    umbra::DateTime t = IsServerTimeDownload ? ServerTime.AddSeconds(GameApp::GameTime - GameTimerScend)
                                             : umbra::DateTime::UtcNow();
    return (t.Ticks() - umbra::DateTime::UnixEpochTicks) / umbra::DateTime::TicksPerSecond;
}

void GetServetTime() {
    TaskManager::CreateTask(GetSeverTime(), true);
}

umbra::Routine GetSeverTime() {
    std::shared_ptr<umbra::HttpsGet> request = umbra::HttpsGet::Start(TimeServiceRequest());
    co_yield umbra::Wait::For(request);
    const umbra::HttpsResponse& response = request->Response();
    std::optional<double> milliseconds = ServerTimeReply::CarriesATime(response.status)
                                             ? ServerTimeReply::ParseMilliseconds(response.body)
                                             : std::nullopt;
    std::optional<umbra::DateTime> serverTime =
        milliseconds ? ServerTimeReply::ServerTimeFromMilliseconds(*milliseconds) : std::nullopt;
    if (!serverTime) {
        DebugTools::Log("Time request failed (" + NoTimeReason(response) + "); the device clock is used",
                        DebugType::Warning);
        // Also discards an earlier answer: the game clock stands still while the game is away, so
        // the old reading would lag behind.
        IsServerTimeDownload = false;
        GameApp::SetVersionTime(umbra::DateTime::LocalNow());
    } else {
        // These values are set with no yield between them, so GetTime cannot pair a new ServerTime
        // with an old clock reading.
        ServerTime = *serverTime;
        IsServerTimeDownload = true;
        GameTimerScend = GameApp::GameTime;
        GameApp::SetVersionTime(ServerTime);
    }
    // Raised last and on both paths, since a waiting measurement reads the clock as soon as the
    // count moves, and a failure must release it too.
    ++TimeRequestsDone;
}

} // namespace GameTool
