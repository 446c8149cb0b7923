#pragma once
// A behaviour that writes down every hook it receives, so tests can check the order of the moments.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace umbra::test {

class HookRecorder : public Behaviour {
public:
    static inline std::vector<std::string> journal;
    std::string label = "?";

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnApplicationPause(bool pausing) override { Note(pausing ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool gaining) override { Note(gaining ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("OnDestroy"); }

    /// The journal entries that carry this label, without the label.
    static std::vector<std::string> Of(const std::string& label) {
        std::vector<std::string> out;
        for (const auto& entry : journal)
            if (entry.rfind(label + ":", 0) == 0) out.push_back(entry.substr(label.size() + 1));
        return out;
    }

private:
    void Note(const char* hook) { journal.push_back(label + ":" + hook); }
};

} // namespace umbra::test
