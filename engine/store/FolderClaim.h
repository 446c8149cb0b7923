#pragma once
// One run of the game at a time owns a save: two runs writing one profile would interleave their progress,
// and a run that sets a damaged file aside must know no other run is writing into it. The claim is an
// advisory lock on the folder itself, so it needs no file of its own (a read-only folder can be claimed)
// and the system drops it when the process ends, however it ends.
#include <filesystem>
#include <string>

namespace umbra {

class FolderClaim {
public:
    enum class Outcome {
        Held,           // this object holds the claim until it is destroyed or released
        TakenElsewhere, // another process (or another claim in this one) holds it
        Unavailable     // the folder could not be opened or locked; nobody can be told apart
    };

    FolderClaim() = default;
    ~FolderClaim() { Release(); }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    /// Tries, without waiting, to claim the folder; a claim held already is released first.
    Outcome Take(const std::filesystem::path& folder);
    void Release();

    /// Why the last Take was Unavailable.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

} // namespace umbra
