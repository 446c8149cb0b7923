#pragma once
// Turns time away from the game into an offer of gold on the main screen. The absence is measured on
// the game clock only after the time service has answered, at start-up and again on every return from
// the background: the clock stands still while the game is away, so it must be set anew before it can
// tell how long that was. Each measurement restamps the departure time, so an absence is paid once, and
// the stamp is renewed while the game runs, so a run that ends without a quit (a crash, a kill) is not
// paid for its own play. What is measured stays in the store until the player takes it.
#include "engine/routine/Routine.h"
#include "game/frame/EventData.h"
#include "game/frame/SingleBase.h"

#include <cstdint>

class OfflineReturn : public SingleBase<OfflineReturn> {
public:
    /// The departure stamp is renewed after this many seconds of the game clock, and at every change of
    /// the game's state: a run that ends without a quit began its absence at most this long before.
    static constexpr int32_t RenewalSeconds = 60;

    /// Listens to the application's moments, the game clock and the game's state, and measures the
    /// absence before this start once the start-up time request has finished.
    void Install();

    /// Seconds away measured and not yet paid, on screen or still waiting for the main screen; 0 when none.
    static int64_t PendingSeconds();

private:
    void OnApplicationPause(const EventData& data);
    void OnGameStateChange(const EventData& data);
    void OnGameTimer(const EventData& data);

    /// Measures once more than requestsDoneBefore time requests have finished.
    void MeasureAfterRequest(int requestsDoneBefore);
    umbra::Routine MeasureAfterTimeRequest(int requestsDoneBefore);
    void Measure();
    /// Stamps the departure as now, unless a measurement still waits for the clock to be set: its
    /// absence would be spent unmeasured.
    void RenewDeparture();
    void OfferOnMainScreen();

    /// Measurements whose time request has not finished yet.
    int measuresWaiting = 0;
    /// The main scene's first Ready has been announced: before it the main screen is not up, and an
    /// offer opened then would end up under it.
    bool lobbyOpened = false;
    int32_t secondsSinceRenewal = 0;
};
