// Reading files from outside: lines come back whole across the reader's chunks, a line or a file
// past its limit stops the reading at the right line, and nothing but a regular file is opened.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SafeFile.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

std::vector<std::string> AllLines(LineReader& r, LineReader::EResult& last) {
    std::vector<std::string> out;
    std::string_view line;
    while ((last = r.Next(line)) == LineReader::EResult::Line) out.emplace_back(line);
    return out;
}

TEST(SafeFileTest, LinesComeBackWholeAndLimitsStopAtTheirLine) {
    // Lines longer than the reader's 64 KiB chunk, so every one spans a chunk boundary.
    const std::string a(70000, 'a'), b(90000, 'b');
    struct Case {
        const char* What;
        std::string Text;
        LineReader::Limits Limits;
        std::vector<std::string> Lines;
        const char* Error;  // empty: the reading ends cleanly
        bool LastEnded;
    };
    const Case cases[] = {
        {"across chunks", a + "\n" + b + "\n", {100000, 1000000}, {a, b}, "", true},
        {"last line without its newline", "x\ny", {10, 100}, {"x", "y"}, "", false},
        {"a line past the limit",
         "short\n" + b + "\nnext\n",
         {80000, 1000000},
         {"short"},
         "line 2 is longer than 80000 bytes",
         true},
        {"a file past the limit",
         "12345\n12345\n12345\n",
         {10, 14},
         {"12345", "12345"},
         "longer than the 14 bytes allowed (at line 3)",
         true},
        {"a file exactly at the limit", "12345\n12345\n", {10, 12}, {"12345", "12345"}, "", true},
    };
    for (const Case& c : cases) {
        LineReader r;
        r.OpenText(c.Text, c.Limits);
        LineReader::EResult last{};
        EXPECT_EQ(AllLines(r, last), c.Lines) << c.What;
        EXPECT_EQ(r.Error(), c.Error) << c.What;
        EXPECT_EQ(last, *c.Error ? LineReader::EResult::Error : LineReader::EResult::End) << c.What;
        if (!*c.Error) {
            EXPECT_EQ(r.LineEnded(), c.LastEnded) << c.What;
        }
    }
}

TEST(SafeFileTest, OnlyRegularFilesAreOpenedAndBigOnesRefusedUnread) {
    Gobble::Test::TempDir dir;
    const auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto file = dir.Path() / "f.txt";
    std::ofstream(file) << "0123456789";
    std::string out, error;
    bool missing = false;
    EXPECT_EQ(SafeFile::OpenForReading(fifo, error, missing), -1);  // does not wait for a writer
    EXPECT_EQ(error, "'" + fifo.string() + "' is a FIFO, not a file");
    EXPECT_FALSE(SafeFile::ReadAll("/dev/zero", out, error, 100));
    EXPECT_EQ(error, "'/dev/zero' is a device, not a file");
    EXPECT_FALSE(SafeFile::ReadAll(dir.Path(), out, error, 100));
    EXPECT_EQ(error, "'" + dir.Path().string() + "' is a folder, not a file");
    EXPECT_FALSE(SafeFile::ReadAll(file, out, error, 9));
    EXPECT_EQ(error, "'" + file.string() + "' is 10 bytes, more than the 9 allowed");
    EXPECT_TRUE(SafeFile::ReadAll(file, out, error, 10));
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(SafeFile::ReadAll(dir.Path() / "none", out, error, 10));
    // Outputs: what exists must be a file; what does not may be made.
    EXPECT_EQ(SafeFile::CheckOutput(fifo), "'" + fifo.string() + "' is a FIFO, not a file");
    EXPECT_EQ(SafeFile::CheckOutput("/dev/full"), "'/dev/full' is a device, not a file");
    EXPECT_EQ(SafeFile::CheckOutput(file), "");
    EXPECT_EQ(SafeFile::CheckOutput(dir.Path() / "new.png"), "");
}

}  // namespace
}  // namespace Engine
