// What Java receives for the game's UTF-8 and what the game receives for Java's UTF-16, including text
// that JNI's own modified UTF-8 would get wrong (characters outside the basic plane, NUL).
#include "engine/platform/jni/Utf16.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

TEST(Utf16Test, ValidTextTravelsBothWaysUnchanged) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "enterlevel", u"enterlevel"},
        {"Chinese", "第三关", u"\u7b2c\u4e09\u5173"},
        {"outside the basic plane", "🗡x", u"\xd83d\xdde1x"},
        {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"the highest code point", "\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, MalformedTextBecomesReplacementCharacters) {
    const std::pair<std::string, std::u16string> fromUtf8[] = {
        {"a\xff"
         "b",
         u"a\xfffd"
         "b"},
        {"\xe4\xb8", u"\xfffd"},         // cut short at the end
        {"\xe4\xb8x", u"\xfffdx"},       // cut short before ASCII, which survives
        {"\xc0\xaf", u"\xfffd"},         // overlong
        {"\xed\xa0\x80", u"\xfffd"},     // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\xfffd"}, // above U+10FFFF
    };
    for (const auto& [utf8, utf16] : fromUtf8)
        EXPECT_EQ(Utf16FromUtf8(utf8), utf16) << utf8;
    const std::pair<std::u16string, std::string> fromUtf16[] = {
        {u"\xd83d", "\xef\xbf\xbd"},
        {u"\xdde1\xd83d", "\xef\xbf\xbd\xef\xbf\xbd"},
        {u"\xd83dx", "\xef\xbf\xbdx"},
    };
    for (const auto& [utf16, utf8] : fromUtf16)
        EXPECT_EQ(Utf8FromUtf16(utf16), utf8);
}

} // namespace
} // namespace umbra
