/*
 * Turns the text of a level into a map with its spawn points, trigger boxes and tutorial points,
 * and converts map cells to world coordinates. ParseLevel runs a Parser in two passes: the first
 * reads the stream line by line and stores what each line names, the second looks those marks up
 * among the map's cells, so keyword lines may stand before or after the map. Mistakes don't stop
 * the reading; they are gathered as problems with their line numbers. The result holds whatever
 * could be read beside those problems, so a caller must look at Ok() before relying on the map.
 */
#include "game/gameplay/LevelMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace levelmap {

std::string Problem::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

std::string Quoted(std::string_view text) {
    // A report echoes what it found; raw control bytes or a whole line of junk would only garble it.
    constexpr size_t Longest = 40;
    std::string out;
    for (size_t i = 0; i < text.size() && i < Longest; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so that a \x in the report always stands for an escaped
        // byte and never for text that was in the file. Byte 0xC3 has the halves 12 and 3 and
        // comes out as \xc3.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            static const char* digits = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    if (text.size() > Longest) out += "...";
    return out;
}

void ProblemList::Add(Problem problem) {
    if (kept_.size() < MaxKept)
        kept_.push_back(std::move(problem));
    else
        ++dropped_;
}

// Empties the list, hence the && that makes callers give it up. With 45 problems added, the result
// has the first 40 and a closing entry "and 5 more problems", 41 in all.
std::vector<Problem> ProblemList::Take(const std::string& file) && {
    if (dropped_ > 0)
        kept_.push_back({file, 0, "and " + std::to_string(dropped_) + " more problems"});
    return std::move(kept_);
}

// The cell must lie inside the map, as nothing is checked here. The start point, digits and marks
// all count as floor: they say what stands on a cell, not what it is made of.
Tile LevelMap::TileAt(Cell cell) const {
    char c = rows[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
    if (c == '#') return Tile::Wall;
    if (c == 'C') return Tile::Crate;
    return Tile::Floor;
}

// Rows count downwards from the top line while z grows upwards, so the row is flipped. In a map 10
// deep, row 0 has its centre at z 9.5 and row 9 at z 0.5.
umbra::Vector3 LevelMap::Centre(Cell cell) const {
    return {static_cast<float>(cell.column) + 0.5f, 0, static_cast<float>(Depth() - 1 - cell.row) + 0.5f};
}

// The lowest z belongs to the last row, because rows run against z. Rows 2 to 4 of a map 10 deep
// begin at z 10 - 1 - 4 = 5.
umbra::Vector2 LevelMap::Min(const CellBox& box) const {
    return {static_cast<float>(box.first.column), static_cast<float>(Depth() - 1 - box.last.row)};
}

// The far edge of the last column and of the first row, so a box of one cell still measures 1 by
// 1. Rows 2 to 4 of a map 10 deep end at z 10 - 2 = 8, three units from Min.
umbra::Vector2 LevelMap::Max(const CellBox& box) const {
    return {static_cast<float>(box.last.column + 1), static_cast<float>(Depth() - box.first.row)};
}

namespace {

bool IsMark(char c) {
    // The cast matters: islower is undefined for a negative char, which a byte above 0x7f can be
    // where char is signed.
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool IsSpawn(char c) {
    return c >= '1' && c <= '9';
}
bool IsMapCharacter(char c) {
    return c == '#' || c == 'C' || c == '.' || c == 'P' || IsSpawn(c) || IsMark(c);
}

// Leaves value untouched when the word is not in the table, so a field keeps its default after a
// failed look-up.
template <class Table, class Enum> bool LookUp(const Table& table, const std::string& word, Enum& value) {
    for (const auto& entry : table)
        if (word == entry.name) {
            value = entry.value;
            return true;
        }
    return false;
}

template <class Table> std::string NamesOf(const Table& table) {
    std::string names;
    for (const auto& entry : table)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

bool ReadNumber(const std::string& word, float& value) {
    std::istringstream in(word);
    in >> value;
    // Reaching the end of the word shows that all of it was a number: "1.5" passes, "1.5s" stops
    // at the s and fails.
    return in && in.eof() && std::isfinite(value);
}

// Good for a single Run, which moves the level and the problems out of the parser.
class Parser {
public:
    Parser(std::istream& in, const std::string& file, const std::string& name) : in_(in), file_(file) {
        level_.map.name = name;
    }

    ParsedLevel Run() {
        std::string text;
        while (std::getline(in_, text)) {
            ++line_;
            // getline leaves the carriage return of a Windows line ending in place; in a map row
            // it would count as one more character.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            std::istringstream words(text);
            std::string keyword;
            // A leading # starts a comment only out here. Between "map" and "end" it is a wall,
            // which works because ReadMap takes those lines from the stream itself.
            if (!(words >> keyword) || keyword[0] == '#') continue;
            if (keyword == "map")
                ReadMap();
            else if (keyword == "trigger")
                ReadTrigger(words);
            else if (keyword == "tutorial")
                ReadTutorialLine(words);
            else if (keyword == "spawn")
                ReadSpawnLine(words);
            else
                Fail(line_, "unknown line \"" + Quoted(keyword) + "\" (expected map, trigger, spawn or tutorial)");
        }
        // An empty block, "map" directly followed by "end", ends up here as well. Without rows
        // there is nothing to look marks up in, and every named mark would be reported as missing.
        if (level_.map.rows.empty()) {
            Fail(0, "no map (a line \"map\", the rows, then a line \"end\")");
        } else {
            PlaceMarks();
        }
        level_.problems = std::move(problems_).Take(file_);
        return std::move(level_);
    }

private:
    void Fail(int line, std::string what) { problems_.Add({file_, line, std::move(what)}); }

    void ReadMap() {
        if (!level_.map.rows.empty()) Fail(line_, "a second map");
        // A later map replaces the earlier one, so rows of two maps never mix; the problem already
        // added keeps the level from being Ok.
        level_.map.rows.clear();
        level_.map.firstRowLine = line_ + 1;
        std::string row;
        while (std::getline(in_, row)) {
            ++line_;
            if (!row.empty() && row.back() == '\r') row.pop_back();
            // Compared before CheckRow, and exactly: "end" with a space after it is taken as a map
            // row.
            if (row == "end") return;
            CheckRow(row);
            level_.map.rows.push_back(row);
        }
        Fail(line_, "the map has no line \"end\"");
    }

    void CheckRow(const std::string& row) {
        const auto& rows = level_.map.rows;
        // Tested for equality so that an overlong map is reported once, when row 257 arrives, and
        // not again for each row after it.
        if (rows.size() == static_cast<size_t>(MaxMapSide))
            Fail(line_, "the map is deeper than " + std::to_string(MaxMapSide) + " rows");
        // A map that is evenly too wide is reported for its first row only. With a first row of
        // 300 characters, further rows of 300 stay silent here, while one of 310 is reported as
        // too wide and as uneven.
        if (row.size() > static_cast<size_t>(MaxMapSide) && (rows.empty() || rows.front().size() != row.size()))
            Fail(line_, "a map row of " + std::to_string(row.size()) + " characters, more than " +
                            std::to_string(MaxMapSide));
        if (row.empty())
            Fail(line_, "an empty map row");
        else if (!rows.empty() && row.size() != rows.front().size())
            Fail(line_, "map row of " + std::to_string(row.size()) + " characters, the first has " +
                            std::to_string(rows.front().size()));
        for (size_t i = 0; i < row.size(); ++i)
            if (!IsMapCharacter(row[i]))
                Fail(line_, "unknown map character '" + Quoted(row.substr(i, 1)) + "' in column " +
                                std::to_string(i + 1));
    }

    void ReadTrigger(std::istringstream& words) {
        TriggerBox box;
        box.line = line_;
        std::string mark, type;
        if (!(words >> mark >> type) || mark.size() != 1 || !IsMark(mark[0])) {
            Fail(line_, "a trigger needs a lower-case mark and a type: trigger a ChangeState Search");
            return;
        }
        box.mark = mark[0];
        if (!LookUp(TriggerBoxTypeNames, type, box.type)) {
            Fail(line_, "unknown trigger type \"" + Quoted(type) + "\" (" + NamesOf(TriggerBoxTypeNames) + ")");
            return;
        }
        bool read =
            box.type == TriggerBoxType::ChangeState ? ReadStateBox(words, box) : ReadBehaviorBox(words, box);
        std::string extra;
        // Leftover words are looked for only when the rest was read, so a bad trigger line yields
        // one problem here, not two.
        if (read && words >> extra) Fail(line_, "unexpected \"" + Quoted(extra) + "\" at the end of the trigger");
        if (read) level_.map.triggers.push_back(box);
    }

    bool ReadStateBox(std::istringstream& words, TriggerBox& box) {
        std::string state;
        if (words >> state && LookUp(EnemyStateNames, state, box.enemyState)) return true;
        Fail(line_, "a ChangeState trigger needs a state (" + NamesOf(EnemyStateNames) + ")");
        return false;
    }

    bool ReadBehaviorBox(std::istringstream& words, TriggerBox& box) {
        std::string behavior, first, second;
        words >> behavior;
        if (behavior == "Idle") {
            box.enemyBehavior = EnemyBehavior::Idle;
            // Both numbers have to be read before they are compared; equal values are allowed and
            // give an idle of fixed length.
            if (words >> first >> second && ReadNumber(first, box.idleDurationMin) &&
                ReadNumber(second, box.idleDurationMax) && box.idleDurationMin >= 0 &&
                box.idleDurationMin <= box.idleDurationMax)
                return true;
            Fail(line_, "an Idle trigger needs its shortest and longest idle in seconds, 0 <= min <= max");
            return false;
        }
        if (behavior == "Rotaiton") {
            box.enemyBehavior = EnemyBehavior::Rotaiton;
            if (words >> first && LookUp(RotationDirNames, first, box.rotationDir)) return true;
            Fail(line_, "a Rotaiton trigger needs a direction (" + NamesOf(RotationDirNames) + ")");
            return false;
        }
        Fail(line_, "a ChangeBehavior trigger starts Idle or Rotaiton, not \"" + Quoted(behavior) + "\"");
        return false;
    }

    void ReadTutorialLine(std::istringstream& words) {
        // Made by the first tutorial line, even a faulty one, and keeps that line's number.
        // PlaceTutorial reports absent tutorial lines there.
        if (!level_.map.tutorial) level_.map.tutorial = Tutorial{line_, {}, {}, {}};
        std::string what, mark;
        words >> what;
        std::vector<char> marks;
        while (words >> mark) {
            if (mark.size() != 1 || !IsMark(mark[0])) {
                Fail(line_, "tutorial points are lower-case marks, not \"" + Quoted(mark) + "\"");
                return;
            }
            marks.push_back(mark[0]);
        }
        // Zero doubles as the sign of an unknown word, since every known line takes at least one
        // mark.
        size_t wanted = what == "waypoints" ? 3 : what == "figures" ? 2 : what == "enemy-end" ? 1 : 0;
        if (wanted == 0) {
            Fail(line_, "unknown tutorial line \"" + Quoted(what) + "\" (waypoints, figures or enemy-end)");
            return;
        }
        if (marks.size() != wanted) {
            Fail(line_, "tutorial " + what + " takes " + std::to_string(wanted) + " marks");
            return;
        }
        // Only the letters are stored, with the line to blame; PlaceTutorial turns them into cells
        // when the whole map is known.
        tutorialMarks_[what] = {marks, line_};
    }

    void ReadSpawnLine(std::istringstream& words) {
        std::string mark, extra;
        // The last test tries to read a second word, and succeeding at it is the error: "spawn s
        // t" is refused.
        if (!(words >> mark) || mark.size() != 1 || !IsMark(mark[0]) || words >> extra) {
            Fail(line_, "a spawn line names one lower-case mark: spawn s");
            return;
        }
        spawnMarks_.push_back({mark[0], line_});
    }

    // Reads where every mark stands, once the whole file is known.
    void PlaceMarks() {
        LevelMap& map = level_.map;
        std::map<char, std::vector<Cell>> cells;
        int starts = 0;
        // Goes by each row's own length, not Width(), because rows of uneven width are reported
        // but still kept. The scan runs from the top row down and left to right, which sets the
        // order of the cells under each mark.
        for (int row = 0; row < map.Depth(); ++row)
            for (int column = 0; column < static_cast<int>(map.rows[static_cast<size_t>(row)].size());
                 ++column) {
                char c = map.rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
                if (c == 'P') {
                    map.start = {column, row};
                    ++starts;
                } else if (IsSpawn(c) || IsMark(c)) {
                    cells[c].push_back({column, row});
                }
            }
        if (starts != 1)
            Fail(map.firstRowLine, "the map needs one start point 'P', it has " + std::to_string(starts));
        // These three fill used_ as they go, so the search for unnamed marks has to come after
        // them. Their order also decides who is blamed for a shared mark: if a spawn line and a
        // trigger both name it, the trigger's line is reported.
        PlaceSpawns(cells);
        PlaceTriggers(cells);
        PlaceTutorial(cells);
        for (const auto& [mark, at] : cells)
            if (IsMark(mark) && !used_.count(mark))
                Fail(RowLine(at.front()),
                     "mark '" + std::string(1, mark) + "' is not named by a trigger or tutorial line");
    }

    int RowLine(Cell cell) const { return level_.map.firstRowLine + cell.row; }

    void PlaceSpawns(const std::map<char, std::vector<Cell>>& cells) {
        PlaceDigitSpawns(cells);
        PlaceMarkedSpawns(cells);
    }

    void PlaceDigitSpawns(const std::map<char, std::vector<Cell>>& cells) {
        bool gap = false;
        for (char digit = '1'; digit <= '9'; ++digit) {
            auto it = cells.find(digit);
            if (it == cells.end()) {
                gap = true;
                continue;
            }
            // A digit may not follow a missing one or stand on two cells. With 1, 2 and 4 on the
            // map, the missing 3 sets gap, 4 is reported, and the spawns stay at the first two.
            if (gap || it->second.size() > 1) {
                Fail(RowLine(it->second.back()),
                     "spawn points are the digits 1, 2, 3 ... each once, in order; '" +
                         std::string(1, digit) + "' breaks that");
                return;
            }
            level_.map.spawns.push_back(it->second.front());
        }
    }

    // The digits run out at nine; a spawn line's mark gives as many more points as it has cells, after
    // the digits, in reading order (the order the cells were gathered in).
    void PlaceMarkedSpawns(const std::map<char, std::vector<Cell>>& cells) {
        for (const auto& [mark, line] : spawnMarks_) {
            auto it = cells.find(mark);
            // insert reports false for a mark already taken, so naming it a second time adds its
            // cells no second time.
            if (!used_.insert(mark).second)
                Fail(line, "mark '" + std::string(1, mark) + "' is named twice");
            else if (it == cells.end())
                Fail(line, "spawn mark '" + std::string(1, mark) + "' is not on the map");
            else
                level_.map.spawns.insert(level_.map.spawns.end(), it->second.begin(), it->second.end());
        }
    }

    void PlaceTriggers(const std::map<char, std::vector<Cell>>& cells) {
        for (TriggerBox& box : level_.map.triggers) {
            auto it = cells.find(box.mark);
            if (!used_.insert(box.mark).second) {
                Fail(box.line, "mark '" + std::string(1, box.mark) + "' is named twice");
                continue;
            }
            if (it == cells.end()) {
                Fail(box.line, "trigger mark '" + std::string(1, box.mark) + "' is not on the map");
                continue;
            }
            if (!FillsABox(it->second, box.cells))
                Fail(box.line,
                     "the cells of trigger '" + std::string(1, box.mark) + "' do not fill a rectangle");
        }
    }

    // Compares the area of the smallest rectangle around the cells with their number. As no cell
    // is listed twice, the two agree only when there are no holes: three cells in an L span 2 by
    // 2, and 4 is not 3. The list must not be empty, which holds for every mark found in the map.
    static bool FillsABox(const std::vector<Cell>& cells, CellBox& box) {
        box = {cells.front(), cells.front()};
        for (Cell c : cells) {
            box.first = {std::min(box.first.column, c.column), std::min(box.first.row, c.row)};
            box.last = {std::max(box.last.column, c.column), std::max(box.last.row, c.row)};
        }
        size_t area = static_cast<size_t>(box.last.column - box.first.column + 1) *
                      static_cast<size_t>(box.last.row - box.first.row + 1);
        return area == cells.size();
    }

    void PlaceTutorial(const std::map<char, std::vector<Cell>>& cells) {
        if (!level_.map.tutorial) return;
        Tutorial& tutorial = *level_.map.tutorial;
        for (const char* what : {"waypoints", "figures", "enemy-end"})
            if (!tutorialMarks_.count(what))
                Fail(tutorial.line, std::string("the tutorial has no ") + what + " line");
        // The map visits the lines by name and not in file order, which does no harm as each fills
        // its own field. Within a line the marks keep their written order, and that gives the
        // waypoints their walking order.
        for (const auto& [what, marks] : tutorialMarks_)
            for (char mark : marks.first) {
                auto it = cells.find(mark);
                if (!used_.insert(mark).second)
                    Fail(marks.second, "mark '" + std::string(1, mark) + "' is named twice");
                // A tutorial point is a single place, so unlike a trigger or spawn mark it can't
                // cover several cells. A mark that fails is skipped, leaving the list shorter than
                // its line.
                if (it == cells.end() || it->second.size() != 1) {
                    Fail(marks.second,
                         "tutorial mark '" + std::string(1, mark) + "' must be on exactly one cell");
                    continue;
                }
                Cell cell = it->second.front();
                if (what == "waypoints")
                    tutorial.waypoints.push_back(cell);
                else if (what == "figures")
                    tutorial.figures.push_back(cell);
                else
                    tutorial.enemyEnd = cell;
            }
    }

    std::istream& in_;
    std::string file_;
    // Number of the last line read, counted from 1. Run and ReadMap both read from the stream, so
    // both must advance it or later reports point to the wrong line.
    int line_ = 0;
    ParsedLevel level_;
    ProblemList problems_;
    // From the word after "tutorial" to its marks and the line they stand on.
    std::map<std::string, std::pair<std::vector<char>, int>> tutorialMarks_;
    std::vector<std::pair<char, int>> spawnMarks_; // mark and line, in the file's order
    // Marks named so far by spawn, trigger and tutorial lines together; one mark can serve only
    // one of them.
    std::set<char> used_;
};

} // namespace

ParsedLevel ParseLevel(std::istream& in, const std::string& file, const std::string& name) {
    return Parser(in, file, name).Run();
}

} // namespace levelmap
