/*
 * Stages the bytes in a sibling file, the target's path plus ".tmp", and closes it before renaming
 * it into place.
 */
#include "tools/common/AtomicFile.h"

#include <fstream>
#include <system_error>

namespace umbra::tools {

bool WriteFileAtomically(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open ends here too, since the stream stays in its error state through the
        // write.
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace umbra::tools
