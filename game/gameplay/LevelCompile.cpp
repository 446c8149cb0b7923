/*
 * Runs a level's text through the parser, the table row check and the reachability check, and
 * builds a template only when none of them finds a problem.
 */
#include "game/gameplay/LevelCompile.h"

#include "game/gameplay/LevelTemplate.h"

namespace levelmap {

CompiledLevel CompileLevel(std::istream& in, const std::string& file, const std::string& name,
                           const std::optional<RowNeeds>& row) {
    ParsedLevel parsed = ParseLevel(in, file, name);
    if (!parsed.Ok()) return {nullptr, std::move(parsed.problems)};
    std::vector<Problem> problems;
    if (row) problems = CheckAgainstRow(parsed.map, *row, file);
    std::vector<Obstacle> obstacles = MergeObstacles(parsed.map);
    // Appended to the row's problems, so one run reports both kinds together.
    for (Problem& problem : CheckLevel(parsed.map, obstacles, file))
        problems.push_back(std::move(problem));
    if (!problems.empty()) return {nullptr, std::move(problems)};
    return {LevelTemplate(parsed.map, obstacles), {}};
}

} // namespace levelmap
