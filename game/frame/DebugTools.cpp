#include "game/frame/DebugTools.h"

#include "engine/core/Log.h"

void DebugTools::Log(std::string_view text, DebugType type) {
    if (!IsOpenLog) return;
    switch (type) {
    case DebugType::Normal: umbra::log::Info(text); break;
    case DebugType::Error: umbra::log::Error(text); break;
    case DebugType::Warning: umbra::log::Warning(text); break;
    case DebugType::Exception: umbra::log::Exception(text); break;
    }
}
