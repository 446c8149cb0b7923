// The mission tracker of the profile: the held set, its progress and its replacement on collection.
#include "game/player/PlayerInfo.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

// One "id,progress" piece of the stored set.
std::optional<std::pair<int32_t, int32_t>> ParsePiece(std::string_view piece) {
    const size_t comma = piece.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto id = umbra::ParseInt32(piece.substr(0, comma));
    auto progress = umbra::ParseInt32(piece.substr(comma + 1));
    if (!id || !progress) return std::nullopt;
    return std::pair{*id, *progress};
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// The stored set is written only by SaveTaskData, so a piece that does not read, names no mission, or names
// a mission already received (its collection was cut short before the set was saved) is dropped with a
// log line, and the places it held are drawn afresh: a dead entry would block a mission place for good.
// Without the mission table the stored set cannot be checked against it: it is left as stored, for a run
// whose table reads again.
void PlayerInfo::InitTaskData() {
    dicTaskID.clear();
    dicTaskCopy.clear();
    const auto tasks = TaskDataModule();
    keepStoredTasks = !tasks || !tasks->IsTableRead();
    if (keepStoredTasks) {
        umbra::log::Error("PlayerInfo: no mission table this run; the held missions stay stored as they are");
        return;
    }
    const std::string stored = PlayerPrefsTools::GetData(PlayerPrefsKey::CurrTaskIDArray, "");
    if (stored.empty()) {
        AddTask(GameConfig::NormalTaskTotal);
        return;
    }
    bool dropped = false;
    std::string_view rest = stored;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view piece = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (piece.empty()) continue;
        const auto pair = ParsePiece(piece);
        const auto item = pair ? tasks->GetData(pair->first) : nullptr;
        if (!item || item->TaskState() == TaskState::Received) {
            umbra::log::Error("PlayerInfo: dropped the held mission '" + std::string(piece) +
                              "': it does not read as a mission that can still be collected");
            dropped = true;
            continue;
        }
        dicTaskID.Set(pair->first, pair->second);
    }
    if (dropped) AddTask(GameConfig::NormalTaskTotal - static_cast<int>(dicTaskID.size()));
}

std::vector<std::shared_ptr<TaskDataItem>> PlayerInfo::GetTask(int total) const {
    const auto tasks = TaskDataModule();
    if (!tasks) {
        umbra::log::Error("PlayerInfo: the mission module is not registered; no missions to draw");
        return {};
    }
    return tasks->GetDataArry(total, [this](int32_t id) { return dicTaskID.Contains(id); });
}

void PlayerInfo::AddTask(int total) {
    for (const auto& item : GetTask(total)) {
        if (dicTaskID.size() >= static_cast<size_t>(GameConfig::NormalTaskTotal)) break;
        dicTaskID.Set(item->DataTemp().ID, 0);
    }
    SaveTaskData();
}

void PlayerInfo::SaveTaskData() const {
    if (keepStoredTasks) return;
    std::string text;
    for (const auto& [id, progress] : dicTaskID)
        text += std::to_string(id) + "," + std::to_string(progress) + ";";
    PlayerPrefsTools::SetData(PlayerPrefsKey::CurrTaskIDArray, text);
}

// Progress is gathered in the copy and written back afterwards: completing a mission raises an event
// whose listeners may read the held set while it is being walked.
void PlayerInfo::SetTaskProgress(TaskType type, int progress) {
    const auto tasks = TaskDataModule();
    for (const auto& entry : dicTaskID) {
        const auto [id, held] = entry; // the entry's place may be reused by a listener below
        dicTaskCopy.Set(id, held);
        const auto item = tasks ? tasks->GetData(id) : nullptr;
        if (!item || item->Type() != type || item->TaskState() != TaskState::NotFinished) continue;
        const int32_t next = SaturatingAdd(held, progress);
        dicTaskCopy.Set(id, next);
        if (next >= item->DataTemp().Total) tasks->SetComplete(id);
    }
    for (const auto& [id, counted] : dicTaskCopy)
        dicTaskID.Set(id, counted);
    SaveTaskData();
}

bool PlayerInfo::IsHaveTask(TaskType type) const {
    const auto tasks = TaskDataModule();
    if (!tasks) return false;
    return std::any_of(dicTaskID.begin(), dicTaskID.end(), [&](const TaskIdMap::value_type& held) {
        const auto item = tasks->GetData(held.first);
        return item && item->Type() == type;
    });
}

void PlayerInfo::OnReceivedTaskReward(int taskId) {
    const auto tasks = TaskDataModule();
    const auto item = tasks ? tasks->GetData(taskId) : nullptr;
    if (!item || item->TaskState() != TaskState::Complete) return;
    {
        // Marked received, paid and replaced in one change of the store: a kill leaves all or none.
        umbra::WritesTogether together;
        item->SetState(TaskState::Received);
        dicTaskID.Erase(taskId);
        dicTaskCopy.Erase(taskId);
        SendReward(item->RewardType(), item->RewardValue(), false);
        AddTask(GameConfig::NormalTaskTotal - static_cast<int>(dicTaskID.size()));
    }
    EventManager::Call(EventNames::OnReceivedTaskReward);
    SDKManager::LogEvent(PointName::missioncomplete, std::to_string(taskId));
}
