// Outside text in a log line: nothing in it may start a line of its own or reach the terminal as a
// control, and what is printable (other languages too) reads as it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/LogEscape.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string outside;
    std::string logged;
};

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscapeTest, ControlCharactersAreWrittenOut)
{
    EXPECT_EQ(engine::EscapeForLog(GetParam().outside), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogEscapeTest,
    ::testing::Values(
        EscapeCase{"Plain", "com.example.app \"Hunt\" 100%", "com.example.app \"Hunt\" 100%"},
        EscapeCase{"OtherLanguages", "H\xC3\xB6he-\xE9\xB7\xB9-\xF0\x9F\xA6\x85", "H\xC3\xB6he-\xE9\xB7\xB9-\xF0\x9F\xA6\x85"},
        EscapeCase{"ForgedLine", "id\n120 2.000 Error Save file deleted", "id\\n120 2.000 Error Save file deleted"},
        EscapeCase{"CarriageReturnAndTab", "a\r\tb", "a\\r\\tb"},
        EscapeCase{"TerminalEscape", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        EscapeCase{"NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        EscapeCase{"BackslashIsDoubled", "a\\nb", "a\\\\nb"},
        EscapeCase{"C1Control", "x\xC2\x9B" "2Jy", "x\\u009b2Jy"},
        EscapeCase{"NotUtf8", "\xFF\xC0\xAF\xE2\x82", "\\xff\\xc0\\xaf\\xe2\\x82"},
        EscapeCase{"EncodedSurrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
