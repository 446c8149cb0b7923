/*
 * Splits CSV text into records in one forward pass, using a cursor and a line counter shared by
 * the read steps. Run repeats ReadRecord until the text is used up, and ReadRecord takes one field
 * at a time through ReadQuoted or ReadPlain. A field that fails records a problem, drops its
 * record and resumes at the next line break, so one run can report several problems.
 */
#include "tools/tablec/Csv.h"

namespace tablec {
namespace {

class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text_(text) {
        // Left in, the mark would stick to the text of the first field.
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    CsvDocument Run() {
        while (at_ < text_.size())
            ReadRecord();
        return std::move(document_);
    }

private:
    bool AtRecordEnd() const { return at_ >= text_.size() || text_[at_] == '\n' || text_[at_] == '\r'; }

    void SkipLineBreak() {
        if (at_ < text_.size() && text_[at_] == '\r') ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
        ++line_;
    }

    void ReadRecord() {
        CsvRecord record{line_, {}};
        bool ok = true;
        for (;;) {
            std::string field;
            ok =
                (at_ < text_.size() && text_[at_] == '"') ? ReadQuoted(field, record.line) : ReadPlain(field);
            if (!ok) break;
            record.fields.push_back(std::move(field));
            if (AtRecordEnd()) break;
            // A comma at the very end still opens one more field: "a," gives "a" and an empty one.
            ++at_; // the comma
        }
        if (!ok) SkipToRecordEnd();
        SkipLineBreak();
        // Quotes are gone by now, so a line holding just "" counts as blank too.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (ok && !blank) document_.records.push_back(std::move(record));
    }

    bool ReadPlain(std::string& field) {
        while (!AtRecordEnd() && text_[at_] != ',') {
            if (text_[at_] == '"')
                return Fail(line_, "a quote inside an unquoted field; quote the whole field");
            field += text_[at_++];
        }
        return true;
    }

    bool ReadQuoted(std::string& field, int recordLine) {
        // Line breaks inside the quotes move line_ on, so the opening line is kept for the
        // message.
        const int opened = line_;
        ++at_;
        for (;;) {
            if (at_ >= text_.size()) return Fail(opened, "a quoted field is never closed");
            const char c = text_[at_++];
            if (c == '\n') ++line_;
            if (c != '"') {
                field += c;
            } else if (at_ < text_.size() && text_[at_] == '"') {
                field += '"';
                ++at_;
            } else {
                break;
            }
        }
        if (!AtRecordEnd() && text_[at_] != ',')
            return Fail(recordLine, "text after the closing quote of a field");
        return true;
    }

    void SkipToRecordEnd() {
        while (!AtRecordEnd())
            ++at_;
    }

    bool Fail(int line, std::string message) {
        document_.problems.push_back({line, std::move(message)});
        return false;
    }

    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    CsvDocument document_;
};

} // namespace

CsvDocument ParseCsv(std::string_view text) {
    return CsvParser(text).Run();
}

} // namespace tablec
