#pragma once
// Turns time away from the game into an offer of gold on the main screen. The absence is measured on
// the game clock only after the time service has answered, at start-up and again on every return from
// the background: the clock stands still while the game is away, so it must be set anew before it can
// tell how long that was. Each measurement restamps the departure time, so an absence is paid once.
#include "engine/routine/Routine.h"
#include "game/frame/EventData.h"
#include "game/frame/SingleBase.h"

#include <cstdint>

class OfflineReturn : public SingleBase<OfflineReturn> {
public:
    /// Listens to the application's moments and the game's state, and measures the absence before this
    /// start once the start-up time request has finished.
    void Install();

    /// Seconds away that wait for the main screen to be offered; 0 when none.
    int64_t PendingSeconds() const { return pendingSeconds; }

private:
    void OnApplicationPause(const EventData& data);
    void OnApplicationQuit(const EventData& data);
    void OnGameStateChange(const EventData& data);

    /// Measures once more than requestsDoneBefore time requests have finished.
    umbra::Routine MeasureAfterTimeRequest(int requestsDoneBefore);
    void Measure();
    void OfferOnMainScreen();

    int64_t pendingSeconds = 0;
};
