/*
 * Checks the front end that formats UTF-16 text into one shared buffer and returns a copy of it as
 * a string. The tests compare whole results for zero to six arguments, then probe the
 * 1024-character limit, the errors that come through and the length check of the copying step. The
 * last test counts allocations, so it first makes a call that brings the shared buffer into being.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/formatter/FormatErrors.h"
#include "game/formatter/StringFormatter.h"
#include "tests/support/AllocCounter.h"

namespace {

using Extend::Formatter::FormatError;
using Extend::Formatter::FormatRangeError;

TEST(StringFormatter, FormatsEveryArity) {
    EXPECT_EQ(StringFormatter::Write(u"a{{b}}c"), u"a{b}c");
    EXPECT_EQ(StringFormatter::Format(u"{0}", 1), u"1");
    EXPECT_EQ(StringFormatter::Format(u"{0}{1}", 1, u"b"), u"1b");
    // Without a spec a float gets two fraction digits, so 2.5f adds "2.50".
    EXPECT_EQ(StringFormatter::Format(u"{0}{1}{2}", 1, u"b", 2.5f), u"1b2.50");
    EXPECT_EQ(StringFormatter::Format(u"{3}{2}{1}{0}", 1, 2, 3, 4), u"4321");

    // The five- and six-argument forms format into the shared buffer; the given buffer is untouched.
    std::array<char16_t, 4> unused{u'x', u'x', u'x', u'x'};
    EXPECT_EQ(StringFormatter::Format(unused, 2, u"{4}{3}{2}{1}{0}", 1, 2, 3, 4, 5), u"54321");
    EXPECT_EQ(StringFormatter::Format(unused, 2, u"{5}{0}", 1, 2, 3, 4, 5, 6), u"61");
    EXPECT_EQ(std::u16string(unused.begin(), unused.end()), u"xxxx");
}

TEST(StringFormatter, ResultsAreCopiesOfTheSharedBuffer) {
    const std::u16string first = StringFormatter::Format(u"first {0}", 1);
    // This call overwrites the shared buffer, so the first result keeps its text only because it
    // was copied out.
    const std::u16string second = StringFormatter::Write(u"2nd");
    EXPECT_EQ(first, u"first 1");
    EXPECT_EQ(second, u"2nd");
}

TEST(StringFormatter, LongResults) {
    const std::u16string longText(1500, u'w');
    // Text is cut at the buffer's 1024 characters.
    EXPECT_EQ(StringFormatter::Format(u"{0}", longText), longText.substr(0, 1024));
    // The '!' would land at index 1024, one past the end, and is dropped without an error.
    EXPECT_EQ(StringFormatter::Format(u"{0}!", std::u16string(1024, u'w')).size(), 1024u);
    // A number that does not fit makes the result too long to copy out.
    EXPECT_THROW(StringFormatter::Format(u"{0}{1}", std::u16string(1022, u'w'), 12345), FormatRangeError);
    // The error leaves the formatter usable.
    EXPECT_EQ(StringFormatter::Format(u"{0:00}", 5), u"05");
}

TEST(StringFormatter, FormatErrorsReachTheCaller) {
    EXPECT_THROW(StringFormatter::Write(u"}"), FormatError);
    EXPECT_THROW(StringFormatter::Format(u"{0", 1), FormatError);
}

TEST(StringFormatter, CopyOutChecksTheLength) {
    const std::array<char16_t, 3> buf{u'a', u'b', u'c'};
    EXPECT_EQ(StringFormatter::_write(buf, 2), u"ab");
    EXPECT_EQ(StringFormatter::_write(buf, 0), u"");
    EXPECT_THROW(StringFormatter::_write(buf, 4), FormatRangeError);
    EXPECT_THROW(StringFormatter::_write(buf, -1), FormatRangeError);
}

TEST(StringFormatter, AllocatesOnlyTheResultString) {
    StringFormatter::Write(u"");  // the shared buffer exists from here on
    const std::u16string name(40, u'n');
    // Counting starts after the name was built, so its own allocation is left out.
    const Gobble::Test::AllocScope scope;
    const std::u16string result = StringFormatter::Format(u"{0} weighs {1,6} at {2:0.00}", name, 12345, 1.5f);
    EXPECT_EQ(scope.Count(), 1u);
    // The name, " weighs ", the six-wide number, " at " and "1.50" add up to 62 characters.
    EXPECT_EQ(result.size(), 40u + 8 + 6 + 4 + 4);
}

}  // namespace
