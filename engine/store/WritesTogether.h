#pragma once
// Writes of the process-wide store that only make sense together (a price and what it bought, a reward
// and the mark that it was paid): while one of these lives, the writes are held, and its end gives them
// to the file in one transaction, so that a kill at any moment leaves all of them or none.
#include "engine/store/Prefs.h"

namespace umbra {

class WritesTogether {
public:
    WritesTogether() : store_(Prefs::Store()) { store_.BeginWritesTogether(); }
    ~WritesTogether() { store_.EndWritesTogether(); }
    WritesTogether(const WritesTogether&) = delete;
    WritesTogether& operator=(const WritesTogether&) = delete;

private:
    KeyValueStore& store_;
};

} // namespace umbra
