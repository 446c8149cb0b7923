#pragma once
// Why a video is asked for. Each value's name is the placement name sent to the advert SDK and the
// prefix of that placement's analytics events.
#include <cstdint>

enum class ADTrigger : int32_t {
    InsertVideo = 0,
    GameResult = 1,
    ReStartGame = 2,
    Task = 3,
    SkinGetGold = 4,
    OffLine = 5
};
