#pragma once
// The store's answer to the engine's calm moments (loads, pause, quit). The store never checkpoints by
// itself, because a checkpoint would stall whichever frame wrote last; the program that opens the store's
// file adds this service to its engine.
#include "engine/core/EngineService.h"

namespace umbra {

class PrefsCheckpoint : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.calmMoment = rank::StoreCheckpoint};
    /// Copies the process-wide store's journal into its file.
    void OnCalmMoment() override;
};

} // namespace umbra
