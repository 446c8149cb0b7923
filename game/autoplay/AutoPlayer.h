#pragma once
// The built-in player: each frame, before the game reads its input, it looks at the screen (which view
// is open, what the tutorial shows, where the guards stand and look) and taps what a person would tap:
// the tutorial's light button, finished missions and a skin it can afford, the start button, a place
// behind a guard or the guard itself, the result screen's collect button, the restart screen's give-up
// button. It only ever touches; the game does the
// rest as it would for a person. It reports each finished attempt and ends the run once enough levels
// are won, or when one level is lost three times in a row.
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "game/autoplay/AttemptTracker.h"
#include "game/autoplay/FieldReader.h"
#include "game/autoplay/LobbyErrands.h"
#include "game/autoplay/RunTally.h"
#include "game/autoplay/TouchDriver.h"

#include <functional>
#include <optional>
#include <string>

namespace umbra::game {

class AutoPlayer : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.input = rank::ScriptedPlayer};
    struct Config {
        int levelsToWin = 1;
        /// Takes each attempt's line.
        std::function<void(const std::string&)> report;
        /// Called once when the run is over, won or not.
        std::function<void()> finished;
    };

    /// Seconds of frames without a finished attempt after which the player gives the run up as stuck.
    static constexpr double kStuckSeconds = 300;
    /// Game time between two looks at the field during play.
    static constexpr double kDecisionInterval = 0.2;

    void Start(Config config);
    void OnInput() override;

    bool Finished() const { return finished_; }
    /// Whether the run ended with all its levels won.
    bool Succeeded() const { return succeeded_; }
    int LevelsWon() const { return tally_.LevelsWon(); }

private:
    void Step(const PlayObjects& objects);
    void Count(const AttemptOutcome& outcome);
    void ForgetLastAttempt();
    void Finish(bool succeeded);
    void Press(const Clickable& clickable);
    /// Presses the button when there is one; whether there was.
    bool PressIfThere(const std::optional<Clickable>& clickable);
    bool WorkScreens(const PlayObjects& objects, const GameMoment& moment);
    void Play(const PlayObjects& objects);
    void TapGuard(EnemyBase& guard, const PlayerControl& assassin);
    void TapGround(const Vector3& point);
    bool TapWorld(const Vector3& world);
    std::optional<Vector3> ChooseStandPoint(const Field& field, const Plan& plan) const;

    Config config_;
    bool started_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
    RunTally tally_{1};
    double runSeconds_ = 0;
    double lastOutcomeAt_ = 0;
    double nextDecisionAt_ = 0;
    AttemptTracker tracker_;
    LobbyErrands errands_;
    TouchDriver finger_;
    // Filled anew at each decision; kept so their memory is reused rather than asked for every time.
    std::vector<EnemyBase*> guards_;
    Field field_;
    // What the last tap during play went for, so the same order is not given again every look.
    Ref<EnemyBase> lastGuard_;
    std::optional<Vector3> lastGround_;
    double lastPlayTapAt_ = 0;
};

} // namespace umbra::game
