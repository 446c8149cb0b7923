#pragma once
// The bridge to the publisher's own advert and analytics SDK, which the game's Android activity
// reaches for us. The native side answers an advert with a string message to this object's
// "OnAdCallback": the position name, optionally followed by "|" and a result ("0" is success). It lives
// on its own scene object, named so the native side can address it, kept across scene loads.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class OrvexSdkUtil : public umbra::Behaviour {
public:
    static constexpr const char* CALLBACK_OBJ = "OrvexSdkUtil";
    static inline umbra::Ref<OrvexSdkUtil> instance;

    /// Position name → what to run with the advert's success when its answer comes.
    std::map<std::string, std::function<void(bool)>> callbackMap;

    /// The instance, made with its object "OrvexSdkUtil" when there is none.
    static OrvexSdkUtil* GetInstance();

    /// Remembers the callback for the position (replacing an earlier one) and asks the native side for
    /// an advert there.
    void CreateAd(const std::string& adPostionName, std::function<void(bool)> callback);
    /// The native side's answer; runs the position's callback, which stays for later answers.
    void OnAdCallback(const std::string& positionAdResult);
    /// Whether the native side offers adverts at the position; false when it cannot be asked.
    bool IsEnabledAd(const std::string& adPostionName);
    void LogEvent(const std::string& key, const std::string& value);
    /// Sends one event whose value is a native map filled with the pairs, in their order.
    void LogEvent(const std::string& key, const std::vector<std::pair<std::string, std::string>>& dic);

    void Awake() override;
    void OnDestroy() override;
};
