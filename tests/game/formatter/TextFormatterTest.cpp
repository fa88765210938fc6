/*
 * Checks the formatter that writes UTF-16 text into a caller's buffer from a start index and
 * returns the index where the output ends. Table tests compare complete results for escapes,
 * placeholders, integers, floats and texts, and further tests cover the error types and their
 * messages. A fixture with guard characters around a small window then shows what is cut, what is
 * skipped and how far the returned index may run past the buffer. The parsing helpers are also
 * called directly, and the last test requires that formatting allocates nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/formatter/FormatErrors.h"
#include "game/formatter/TextFormatter.h"
#include "tests/support/AllocCounter.h"

namespace Extend::Formatter {
namespace {

// Readable failure output for ASCII expectations; other units print as \uXXXX.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // A UTF-16 unit has at most four hex digits, so the text takes six characters plus the
            // terminating NUL and fits in eight.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return '"' + out + '"';
}

// Formats into a roomy buffer and returns exactly the characters written.
template <typename... Args>
std::u16string Fmt(std::u16string_view format, const Args&... args) {
    std::array<char16_t, 128> buf{};
    const int end = TextFormatter::Write(buf, 0, format, args...);
    EXPECT_LE(end, static_cast<int>(buf.size())) << Narrow(format);
    // The returned end may lie past the buffer when a number did not fit. The check above reports
    // that, and the minimum keeps the copy from reading outside the array.
    return std::u16string(buf.data(), static_cast<size_t>(std::min<int>(end, buf.size())));
}

// One table row. Both strings are owned, so a row does not depend on the buffer its text was
// formatted in.
struct Case {
    const char* Name;
    std::u16string Actual;
    std::u16string Expected;
};

// All rows are formatted while the argument list is built, before the first comparison. An
// exception from one row therefore ends the whole test without any row being compared.
void ExpectCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name << ": got " << Narrow(c.Actual);
}

TEST(TextFormatter, EscapesAndLiteralText) {
    // In "{{{0}}}" the first two braces give '{', the third opens the placeholder, the next '}'
    // closes it and the last two give '}'.
    ExpectCases({
        {"escaped braces", Fmt(u"a{{b}}c"), u"a{b}c"},
        {"only escapes", Fmt(u"{{}}{{"), u"{}{"},
        {"escape beside placeholder", Fmt(u"{{{0}}}", 7), u"{7}"},
        {"non-ASCII units are copied", Fmt(u"\u00e9\u6c34{0}\u00e9", 1), u"\u00e9\u6c341\u00e9"},
        {"empty format", Fmt(u""), u""},
    });
}

TEST(TextFormatter, PlaceholderParsing) {
    const std::u16string ab = u"ab";
    // The index is read as a number, and text without digits reads as 0, so "{x}" selects argument
    // 0 and the x is passed over on the way to '}'. The width is optional, and when it is empty or
    // a lone minus it is also 0.
    ExpectCases({
        {"index selects the argument", Fmt(u"{1}-{0}", 1, 2), u"2-1"},
        {"an argument may repeat", Fmt(u"{0}{0}", 3), u"33"},
        {"all six slots", Fmt(u"{5}{4}{3}{2}{1}{0}", 0, 1, 2, 3, 4, 5), u"543210"},
        {"no digits read as index 0", Fmt(u"{x}", 7), u"7"},
        {"junk after the format spec is skipped", Fmt(u"{0:000junk}", 5), u"005"},
        {"width then spec", Fmt(u"{0,5:00}", 3), u"   03"},
        {"width of argument 1", Fmt(u"{1,6}", 0, 42), u"    42"},
        {"empty width is 0", Fmt(u"{0,}", 42), u"42"},
        {"lone minus width is 0", Fmt(u"{0,-}", ab), u"ab"},
    });
}

TEST(TextFormatter, Integers) {
    // The smallest int has no positive counterpart in 32 bits, so simply negating it to get its
    // digits would overflow. Its row fails if the digits are derived that way.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The spec sets a minimum digit count and the width a minimum for the whole field, sign
    // included. For 7 with "{0,6:000}" the spec first gives "007", then three spaces fill the
    // field to six. Zeros or spaces from the spec go between the sign and the digits, while spaces
    // from the width go before the sign.
    ExpectCases({
        {"plain", Fmt(u"{0}", 42), u"42"},
        {"zero", Fmt(u"{0}", 0), u"0"},
        {"negative", Fmt(u"{0}", -17), u"-17"},
        {"width right-aligns", Fmt(u"{0,5}", 42), u"   42"},
        {"width narrower than the number", Fmt(u"{0,1}", 12345), u"12345"},
        {"width counts the sign", Fmt(u"{0,4}", -5), u"  -5"},
        {"leading zeros after the sign", Fmt(u"{0:000}", -5), u"-005"},
        {"space fill after the sign", Fmt(u"{0:###}", -5), u"-  5"},
        {"more digits than the format spec", Fmt(u"{0:00}", 12345), u"12345"},
        {"width and leading zeros", Fmt(u"{0,6:000}", 7), u"   007"},
        {"negative width adds nothing", Fmt(u"{0,-6}", 7), u"7"},
        {"smallest int", Fmt(u"{0}", kMin), u"-2147483648"},
        {"largest int", Fmt(u"{0:000000000000}", kMax), u"002147483647"},
        {"byte", Fmt(u"{0}", uint8_t{255}), u"255"},
        {"byte with zeros", Fmt(u"{0:000}", uint8_t{7}), u"007"},
        {"std::byte", Fmt(u"{0,3}", std::byte{9}), u"  9"},
    });
}

// The digit count decides where the digits start: a count off by one at a power of ten drops or
// doubles a digit.
TEST(TextFormatter, DigitCountsAtEveryPowerOfTen) {
    int32_t power = 1;
    // The power is multiplied before its first use, so the loop covers 10 up to 1,000,000,000, the
    // largest power of ten an int32_t can hold. One more step would overflow.
    for (int digits = 1; digits <= 9; ++digits) {
        power *= 10;
        const std::u16string nines(static_cast<size_t>(digits), u'9');
        const std::u16string one = u"1" + std::u16string(static_cast<size_t>(digits), u'0');
        EXPECT_EQ(Fmt(u"{0}", power - 1), nines) << digits;
        EXPECT_EQ(Fmt(u"{0}", power), one) << digits;
        EXPECT_EQ(Fmt(u"{0}", -power), u"-" + one) << digits;
        // The number has digits + 1 characters, which leaves 11 - digits spaces in a field of 12.
        // For 1000, digits is 3 and eight spaces come first.
        EXPECT_EQ(Fmt(u"{0,12}", power), std::u16string(11 - static_cast<size_t>(digits), u' ') + one)
            << digits;
        // These powers of ten are exact as floats, so the fraction must be exactly zero.
        EXPECT_EQ(Fmt(u"{0:0.0}", static_cast<float>(power)), one + u".0") << digits;
    }
}

TEST(TextFormatter, FloatsTruncateTheirFraction) {
    // Digits past the requested count are cut off, so -2.25 with one digit gives -2.2. The float
    // nearest to 0.29 lies slightly below it, which is why its row expects 0.28. The sign cannot
    // be taken from the integer part alone: -0.5 has integer part 0 yet needs its minus, while
    // negative zero prints without one.
    ExpectCases({
        {"two digits by default", Fmt(u"{0}", 3.14159f), u"3.14"},
        {"trailing zero kept", Fmt(u"{0}", 2.5f), u"2.50"},
        {"truncated, not rounded", Fmt(u"{0}", 1.005f), u"1.00"},
        {"0.29 truncates to its float's digits", Fmt(u"{0}", 0.29f), u"0.28"},
        {"0.999 does not round up", Fmt(u"{0}", 0.999f), u"0.99"},
        {"width and one fraction digit", Fmt(u"{0,8:0.0}", -2.25f), u"    -2.2"},
        {"width of argument 2", Fmt(u"{2,8:0.00}", 0, 0, 3.14159f), u"    3.14"},
        {"space-filled integer digits", Fmt(u"{0:##.###}", 3.5f), u" 3.500"},
        {"zero-filled integer digits", Fmt(u"{0:00.00}", 3.14159f), u"03.14"},
        {"minus before the 0 of -0.5", Fmt(u"{0}", -0.5f), u"-0.50"},
        {"minus before the fill", Fmt(u"{0:000.0}", -2.5f), u"-002.5"},
        {"negative zero", Fmt(u"{0}", -0.0f), u"0.00"},
        {"below -1", Fmt(u"{0}", -12.75f), u"-12.75"},
        {"four fraction digits", Fmt(u"{0:0.0000}", 0.1234f), u"0.1234"},
        {"nine fraction digits", Fmt(u"{0:0.000000000}", 0.5f), u"0.500000000"},
        {"negative width ignored", Fmt(u"{0,-8}", 3.14159f), u"3.14"},
        {"mixed spec characters count only c", Fmt(u"{0:0.##}", 1.5f), u"1.50"},
        {"beyond 32-bit integer part", Fmt(u"{0}", 3.0e9f), u"3000000000.00"},
    });
}

// Past nine fraction digits or past 64-bit integer parts the digits carry no meaning, but the field
// keeps its shape and nothing is undefined.
TEST(TextFormatter, FloatsOutsideTheirLimitsStayWellFormed) {
    EXPECT_EQ(Fmt(u"{0:0.000000000000}", 0.5f), u"0.500000000000");
    // NaN compares false with every number, so range checks alone may let it through to an integer
    // conversion. The expected output is that of zero.
    EXPECT_EQ(Fmt(u"{0}", std::nanf("")), u"0.00");
    const std::u16string inf = Fmt(u"{0}", std::numeric_limits<float>::infinity());
    EXPECT_EQ(inf.substr(inf.size() - 3), u".00");
    // The largest float is about 3.4e38, far above the 64-bit integer limit of about 9.2e18, so
    // only the sign and the fraction are compared.
    const std::u16string big = Fmt(u"{0}", -std::numeric_limits<float>::max());
    EXPECT_EQ(big.front(), u'-');
    EXPECT_EQ(big.substr(big.size() - 3), u".00");
}

TEST(TextFormatter, Texts) {
    const std::u16string owned = u"fish";
    const std::u16string_view view = u"eel";
    // A null text pointer counts as empty text. The width still applies, so "{0,3}" yields three
    // spaces.
    const char16_t* absent = nullptr;
    // The array holds three letters and five NULs. The text must end at the first NUL and not run
    // to the array's length.
    const char16_t array[8] = u"ray";
    ExpectCases({
        {"right-aligned", Fmt(u"{0,6}", owned), u"  fish"},
        {"left-aligned", Fmt(u"{0,-6}|", u"ab"), u"ab    |"},
        {"longer than the width", Fmt(u"{0,2}", owned), u"fish"},
        {"view", Fmt(u"[{0}]", view), u"[eel]"},
        {"array ends at its NUL", Fmt(u"[{0}]", array), u"[ray]"},
        {"absent text writes its fill", Fmt(u"[{0,3}]", absent), u"[   ]"},
        {"absent text left-aligned", Fmt(u"[{0,-2}]", absent), u"[  ]"},
        {"spec is ignored", Fmt(u"{0:000}", owned), u"fish"},
        {"mixed with numbers", Fmt(u"{0}: {1,3} / {2:0.0}", owned, 7, 1.25f), u"fish:   7 / 1.2"},
    });
}

// Runs the call and tells three outcomes apart: no exception, the expected type, or another
// standard exception. The handler for the expected type has to come first, because the general one
// would otherwise catch it too. An empty message means that only the type is checked, and an
// exception not derived from std::exception is left to the test framework.
template <typename Error, typename Call>
void ExpectThrowWith(Call call, std::string_view message, const char* name) {
    try {
        call();
        ADD_FAILURE() << name << ": nothing thrown";
    } catch (const Error& e) {
        // The message is a string_view, so the comparison looks at the characters and not at
        // pointers.
        if (!message.empty()) {
            EXPECT_EQ(e.what(), message) << name;
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": wrong error type, message " << e.what();
    }
}

TEST(TextFormatter, FormatErrors) {
    std::array<char16_t, 32> buf{};
    struct ErrorCase {
        const char* Name;
        std::u16string_view Format;
        const char* Message;
    };
    const ErrorCase cases[] = {
        {"lone closing brace", u"}", "You must escape curly braces"},
        {"closing brace inside text", u"a}b", "You must escape curly braces"},
        {"closing brace after a placeholder", u"{0}}", "You must escape curly braces"},
        {"ends after {0", u"{0", "Invalid format. Missing '}'?"},
        {"ends after {", u"ab{", "Invalid format. Missing '}'?"},
        {"ends inside the format spec", u"{0,4:00.0", "Invalid format. Missing '}'?"},
        {"ends after ':'", u"{0:", "Invalid format. Missing '}'?"},
    };
    // One argument is passed in each case, so index 0 is valid and only the syntax of the format
    // can fail.
    for (const ErrorCase& c : cases) {
        ExpectThrowWith<FormatError>([&] { TextFormatter::Write(buf, 0, c.Format, 1); }, c.Message, c.Name);
    }
}

TEST(TextFormatter, ArgumentErrors) {
    std::array<char16_t, 32> buf{};
    // Six arguments fill the indexes 0 to 5, which makes 6 the first index out of range. The
    // message is the index itself.
    ExpectThrowWith<FormatIndexError>([&] { TextFormatter::Write(buf, 0, u"{6}", 1, 2, 3, 4, 5, 6); }, "6",
                                      "index 6");
    ExpectThrowWith<FormatIndexError>([&] { TextFormatter::Write(buf, 0, u"{-1}", 1); }, "-1", "index -1");
    // The index is clamped while it is read, so the error names the largest int and not the digits
    // in the format. Wrapping instead could turn a huge index into a valid one.
    ExpectThrowWith<FormatIndexError>([&] { TextFormatter::Write(buf, 0, u"{99999999999}", 1); },
                                      "2147483647", "index beyond 32 bits");
    // Index 1 is a legal slot that holds no argument, so this is a cast error and not an index
    // error.
    ExpectThrowWith<FormatCastError>([&] { TextFormatter::Write(buf, 0, u"{1}", 1); }, "", "unfilled slot");
    ExpectThrowWith<FormatCastError>([&] { TextFormatter::Write(buf, 0, u"{0}"); }, "", "no arguments");
    ExpectThrowWith<FormatCastError>([&] { TextFormatter::Write(buf, 0, u"{0}", TextFormatter::NoArg{}); },
                                     "", "explicit NoArg");
    // A double is not narrowed to float, nor is an int64_t narrowed to int. Both compile as
    // arguments and fail only when a placeholder selects them.
    ExpectThrowWith<FormatCastError>([&] { TextFormatter::Write(buf, 0, u"{0}", 2.5); }, "", "double");
    ExpectThrowWith<FormatCastError>([&] { TextFormatter::Write(buf, 0, u"{0}", int64_t{1}); }, "", "int64");
    // A type without a converter is fine as long as no placeholder refers to it.
    EXPECT_EQ(TextFormatter::Write(buf, 0, u"{1}", 2.5, 7), 1);
}

// Writes into a small buffer guarded by sentinels, so a write past its end shows up.
class SmallBuffer : public ::testing::Test {
protected:
    static constexpr char16_t kSentinel = u'#';
    // Each side of the window keeps this many sentinels. With 64 characters of storage the window
    // can be at most 48 long, and a longer one would make the guard check read past the array.
    static constexpr size_t kGuard = 8;

    // Also called in the middle of tests to wipe the output of the previous case, so that leftover
    // characters cannot satisfy the next comparison.
    void SetUp() override { _storage.fill(kSentinel); }

    // The window starts after the front guard, so writes just before index 0 hit sentinels as well
    // as writes past the end.
    std::span<char16_t> Buf(size_t length) { return std::span<char16_t>(_storage).subspan(kGuard, length); }
    std::u16string Contents(size_t length) const { return std::u16string(_storage.data() + kGuard, length); }
    bool GuardsIntact(size_t length) const {
        for (size_t i = 0; i < kGuard; ++i) {
            // Compares the front guard and the eight characters directly behind the window. The
            // length must be the one given to Buf, or the second half looks at the wrong place.
            if (_storage[i] != kSentinel || _storage[kGuard + length + i] != kSentinel) return false;
        }
        return true;
    }

    std::array<char16_t, 64> _storage{};
};

TEST_F(SmallBuffer, TextAndLiteralsAreCutAtTheEnd) {
    EXPECT_EQ(TextFormatter::Write(Buf(5), 0, u"abcdefgh"), 5);
    EXPECT_EQ(Contents(5), u"abcde");
    EXPECT_TRUE(GuardsIntact(5));

    SetUp();
    EXPECT_EQ(TextFormatter::Write(Buf(4), 0, u"{0}", u"abcdef"), 4);
    EXPECT_EQ(Contents(4), u"abcd");

    SetUp();
    // Right alignment needs four spaces before "ab". Only three fit, so the text itself is lost
    // and the result is all fill.
    EXPECT_EQ(TextFormatter::Write(Buf(3), 0, u"{0,6}", u"ab"), 3);
    EXPECT_EQ(Contents(3), u"   ");

    SetUp();
    // Left-aligned text is written first, so both letters survive and two of the four fill
    // characters are cut.
    EXPECT_EQ(TextFormatter::Write(Buf(4), 0, u"{0,-6}", u"ab"), 4);
    EXPECT_EQ(Contents(4), u"ab  ");
    EXPECT_TRUE(GuardsIntact(4));
}

// Literal text is copied in blocks: a brace at any offset, or the buffer's end at any length, must
// stop the copy exactly there.
TEST_F(SmallBuffer, LiteralRunsStopAtTheBraceAndAtTheEnd) {
    for (size_t run = 0; run <= 20; ++run) {
        const std::u16string before(run, u'a');
        const std::u16string after(run, u'b');
        std::u16string format = before;
        format.append(u"{0}").append(after).append(u"{{");
        std::u16string expected = before;
        expected.append(u"7").append(after).append(u"{");
        SetUp();
        // The longest output is 20 + 1 + 20 + 1 = 42 characters, so the 48-character window never
        // cuts it and any mismatch comes from the block copy.
        const int end = TextFormatter::Write(Buf(48), 0, format, 7);
        EXPECT_EQ(Contents(static_cast<size_t>(end)), expected) << run;
        EXPECT_TRUE(GuardsIntact(48)) << run;

        SetUp();
        // Thirty characters are more than any run length here, so the buffer's end always stops
        // the copy. A run of 0 also covers an empty buffer.
        EXPECT_EQ(TextFormatter::Write(Buf(run), 0, std::u16string(30, u'c')), static_cast<int>(run));
        EXPECT_EQ(Contents(run), std::u16string(run, u'c'));
        EXPECT_TRUE(GuardsIntact(run)) << run;

        // Full just before a brace: nothing more is read, so neither an escape nor a lone '}'
        // after it counts; after a plain placeholder and after one with a spec alike.
        for (const std::u16string_view head : {u"{0}", u"{0:0}"}) {
            std::u16string full(head);
            // The tail ends in a lone '}' that would throw if it were parsed, so reading on past
            // the full buffer cannot go unnoticed.
            full.append(run, u'c').append(u"}}{{}");
            std::u16string expected = u"7";
            expected.append(run, u'c');
            SetUp();
            // The window has room for the 7 and the run and nothing else, so it is full exactly
            // where the tail begins.
            EXPECT_EQ(TextFormatter::Write(Buf(run + 1), 0, full, 7), static_cast<int>(run + 1)) << run;
            EXPECT_EQ(Contents(run + 1), expected) << run;
            EXPECT_TRUE(GuardsIntact(run + 1)) << run;
        }
    }
}

TEST_F(SmallBuffer, NumberThatDoesNotFitIsSkippedAndOverrunsTheResult) {
    // Two characters left for five digits: nothing is written, the result says 7.
    EXPECT_EQ(TextFormatter::Write(Buf(4), 0, u"ab{0}cd", 12345), 7);
    EXPECT_EQ(Contents(4), u"ab##");
    EXPECT_TRUE(GuardsIntact(4));

    SetUp();
    // Two digits fill the last two places exactly. A number is written when it ends at the
    // buffer's end, not only when it ends before it.
    EXPECT_EQ(TextFormatter::Write(Buf(4), 0, u"ab{0}", 12), 4);
    EXPECT_EQ(Contents(4), u"ab12");

    // The integer part and '.' fit, the two fraction digits do not.
    SetUp();
    EXPECT_EQ(TextFormatter::Write(Buf(5), 0, u"{0}", 123.45f), 6);
    EXPECT_EQ(Contents(5), u"123.#");
    EXPECT_TRUE(GuardsIntact(5));

    // The integer part does not fit: no '.', and the fraction still adds its width.
    SetUp();
    // Four integer digits and one fraction digit give 5. The skipped '.' is not counted, so an
    // overrunning result is not the length the full text would have had.
    EXPECT_EQ(TextFormatter::Write(Buf(3), 0, u"{0:0.0}", 1234.5f), 5);
    EXPECT_EQ(Contents(3), u"###");
}

TEST_F(SmallBuffer, HugeWidthsNeverWrapTheResult) {
    // A wrapped (negative) result would tell the caller the text fitted.
    EXPECT_EQ(TextFormatter::Write(Buf(16), 10, u"{0,2147483647}", 5), std::numeric_limits<int>::max());
    EXPECT_EQ(TextFormatter::Write(Buf(16), 10, u"{0,2147483647:0.0}", 5.0f),
              std::numeric_limits<int>::max());
    // For text the huge width is only fill, cut at the buffer's end: two letters and 14 spaces,
    // with no room left for the '|'.
    EXPECT_EQ(TextFormatter::Write(Buf(16), 0, u"{0,-2147483648}|", u"ab"), 16);
    EXPECT_EQ(Contents(16), u"ab              ");
    EXPECT_TRUE(GuardsIntact(16));
}

TEST_F(SmallBuffer, StartIndex) {
    // The result is an index in the buffer and not a count of characters: start 10 plus the four
    // characters of "ab-7" gives 14.
    EXPECT_EQ(TextFormatter::Write(Buf(20), 10, u"{0}-{1}", u"ab", 7), 14);
    EXPECT_EQ(Contents(20), u"##########ab-7######");

    SetUp();
    EXPECT_EQ(TextFormatter::Write(Buf(4), 4, u"abc"), 4);
    // A start at or past the end writes nothing and comes back unchanged. The placeholder adds no
    // width here, or the result would be above 9.
    EXPECT_EQ(TextFormatter::Write(Buf(4), 9, u"abc{0}", 1), 9);
    EXPECT_EQ(Contents(4), u"####");
    EXPECT_TRUE(GuardsIntact(4));

    // A negative start is an error, unlike a start past the end, and it is raised before anything
    // is written.
    EXPECT_THROW(TextFormatter::Write(Buf(4), -1, u"abc"), FormatRangeError);
    EXPECT_TRUE(GuardsIntact(4));
}

TEST(TextFormatter, ReadNumAndCountChar) {
    struct NumCase {
        std::u16string_view Text;
        int Value;
        // The position after the call. It moves past the sign and the digits, and stops at the
        // first other character.
        size_t End;
    };
    // A lone minus is consumed although the value is 0, while "x" consumes nothing. Clamping is
    // symmetric: the lowest result is -2147483647, so a caller can negate any result without
    // overflow.
    const NumCase nums[] = {
        {u"123x", 123, 3},
        {u"-45}", -45, 3},
        {u"x", 0, 0},
        {u"-", 0, 1},
        {u"", 0, 0},
        {u"007", 7, 3},
        {u"99999999999", 2147483647, 11},
        {u"-99999999999", -2147483647, 12},
    };
    for (const NumCase& c : nums) {
        size_t p = 0;
        EXPECT_EQ(TextFormatter::ReadNum(c.Text, p), c.Value) << Narrow(c.Text);
        EXPECT_EQ(p, c.End) << Narrow(c.Text);
    }
    size_t p = 1;
    // Counting starts at the given position and moves it past the run, here from 1 to 4. The
    // second call stands on the '.', so it returns 0 and leaves the position alone.
    EXPECT_EQ(TextFormatter::CountChar(u"x###.#", p, u'#'), 3);
    EXPECT_EQ(p, 4u);
    EXPECT_EQ(TextFormatter::CountChar(u"x###.#", p, u'#'), 0);
    EXPECT_EQ(p, 4u);
}

TEST(TextFormatter, WriteIntoACallersBufferAllocatesNothing) {
    std::array<char16_t, 256> buf{};
    const std::u16string name = u"a rather long creature name that is not short";
    int total = 0;
    // The long name was allocated before this point, so the count covers the formatting calls
    // alone.
    const Gobble::Test::AllocScope scope;
    for (int frame = 0; frame < 100; ++frame) {
        total += TextFormatter::Write(buf, 0, u"{0,6} {1:000} {2,-4}|", frame, -frame, uint8_t{7});
        total += TextFormatter::Write(buf, 0, u"{0} {1,8:0.00} {2:##.###}", 3.14159f * frame, -2.25f, 0.5f);
        total +=
            TextFormatter::Write(buf, 0, u"{0,-50}|{1,50}|{2}", name, u"literal", std::u16string_view(name));
        total +=
            TextFormatter::Write(buf, 0, u"{{{0}}} {1} {2} {3} {4} {5}", 1, 2.0f, u"3", name, uint8_t{5}, 6);
        // The name alone fills the eight characters, so this call takes the path that cuts text,
        // which must not allocate or throw either.
        total +=
            TextFormatter::Write(std::span<char16_t>(buf).first(8), 0, u"{0} overflow {1}", name, 123456789);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace Extend::Formatter
