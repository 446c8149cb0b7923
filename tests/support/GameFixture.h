#pragma once
// A running engine plus an in-memory store. Everything else a game run touches starts clean because the
// engine's start and end reset the process-wide state.
#include "engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace umbra::test {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        EngineFixture::SetUp();
    }
};

} // namespace umbra::test
