/*
 * Each constant holds its own name as text, spelling included, so editing a string changes the
 * event name that is sent, even though the calling code stays the same.
 */
#pragma once
// The analytics events the game logs under a fixed name.
class PointName {
public:
    static constexpr const char* entergametotal = "entergametotal";
    static constexpr const char* entermission = "entermission";
    static constexpr const char* enterskin = "enterskin";
    static constexpr const char* skinunlock = "skinunlock";
    static constexpr const char* missioncomplete = "missioncomplete";
    static constexpr const char* enterlevel = "enterlevel";
    static constexpr const char* completeLevel = "completeLevel";
    static constexpr const char* faildLevel = "faildLevel";
};
