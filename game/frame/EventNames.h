#pragma once
// Every event the game raises or hears; each constant's value is its own name.
class EventNames {
public:
    static constexpr const char* APPLICATION_PAUSE = "APPLICATION_PAUSE";
    static constexpr const char* APPLICATION_FOCUS = "APPLICATION_FOCUS";
    static constexpr const char* APPLICATION_Quit = "APPLICATION_Quit";
    static constexpr const char* ON_GAME_TIMER = "ON_GAME_TIMER";
    static constexpr const char* ITEM_NUM_CHANGE = "ITEM_NUM_CHANGE";
    static constexpr const char* OnGameStateChange = "OnGameStateChange";
    static constexpr const char* OnEnterVigilanceState = "OnEnterVigilanceState";
    static constexpr const char* OnPlayerDie = "OnPlayerDie";
    static constexpr const char* OnTaskStateChange = "OnTaskStateChange";
    static constexpr const char* OnReceivedTaskReward = "OnReceivedTaskReward";
    static constexpr const char* OnSkinSelectChange = "OnSkinSelectChange";
    static constexpr const char* OnSkinEquip = "OnSkinEquip";
    static constexpr const char* OnSkinUnLock = "OnSkinUnLock";
    static constexpr const char* OnEnemyDie = "OnEnemyDie";
    /// The player chose another language; every shown text is fetched again (no payload).
    static constexpr const char* OnLanguageChange = "OnLanguageChange";
};
