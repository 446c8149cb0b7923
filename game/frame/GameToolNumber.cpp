#include "game/frame/GameToolNumber.h"

#include "engine/core/DecimalText.h"

namespace GameTool {

double ToDouble(std::string_view str) {
    return umbra::ParseDecimal(str).value_or(0.0);
}

} // namespace GameTool
