#pragma once
// Kinds of items the player holds; the names double as store key suffixes ("Item_Gold").
#include <cstdint>

enum class ItemType : int32_t { Gold = 0, Diamond = 1, Exp = 2, GameTotal = 3, Skin = 4 };
