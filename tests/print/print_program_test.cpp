// The modaon-print program: numbered files for each job, PNG pages of the
// page size, warnings for a malformed stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/harness.h"

namespace {

std::string Program() {
  return std::string(MODAON_BUILD_DIR) + "/tools/print/modaon-print";
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& bytes) {
  // PNG numbers are big-endian: 00 00 05 FA gives 5 * 256 + 250 = 1530. The casts keep bytes from
  // 0x80 up from being sign-extended where char is signed.
  auto word = [&](std::size_t at) {
    return (std::uint8_t(bytes[at]) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
           (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]);
  };
  // The signature (8 bytes), chunk length (4) and chunk type (4) put the width at 16 and the
  // height at 20. A missing file reads as an empty string and gives 0 by 0, which fails the
  // comparison instead of indexing past the end.
  return bytes.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

TEST(PrintProgram, EachJobGetsFilesOfItsOwn) {
  harness::TempCwd cwd;
  // Two pages of ESC/P: a dot, a form feed, a dot.
  const std::string band("\x1b*\x27\x01\x00\x80\x00\x00", 8);
  cwd.WriteFile("job.prn", "\x1b@" + band + "\r\n\x0c" + band + "\r\n");
  const std::string command = Program() + " --pdf " + cwd.path() + "/listing.pdf --png " +
                              cwd.path() + " " + cwd.path() + "/job.prn 2> " + cwd.path() +
                              "/err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The same command again: the second job must take number 2 and leave the first job's files.
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"listing-1.pdf", "listing-2.pdf"})
    EXPECT_EQ(cwd.ReadFile(name).substr(0, 5), "%PDF-") << name;
  for (const char* name : {"job-1-page-1.png", "job-1-page-2.png", "job-2-page-2.png"})
    EXPECT_EQ(PngSize(cwd.ReadFile(name)), (std::pair{1530, 1980})) << name;
  EXPECT_EQ(cwd.ReadFile("job-3-page-1.png"), "");
}

TEST(PrintProgram, AJobPassesOverANumberWhoseLaterPagesAreTaken) {
  harness::TempCwd cwd;
  // The length is explicit because the band contains zero bytes, where a plain C string would end.
  const std::string band("\x1b*\x27\x01\x00\x80\x00\x00", 8);
  cwd.WriteFile("job.prn", "\x1b@" + band + "\r\n\x0c" + band + "\r\n");
  // Number 1 is taken only at page 2; looking at page 1 alone would find it free and overwrite
  // this file.
  cwd.WriteFile("job-1-page-2.png", "older");
  const std::string command = Program() + " --png " + cwd.path() + " " + cwd.path() +
                              "/job.prn 2> " + cwd.path() + "/err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(cwd.ReadFile("job-1-page-2.png"), "older");
  EXPECT_EQ(cwd.ReadFile("job-1-page-1.png"), "");
  for (const char* name : {"job-2-page-1.png", "job-2-page-2.png"})
    EXPECT_EQ(PngSize(cwd.ReadFile(name)), (std::pair{1530, 1980})) << name;
}

TEST(PrintProgram, MalformedStreamsAreReportedNotFatal) {
  harness::TempCwd cwd;
  // The row announces 99 bytes but only 8 follow, counting the literal's closing zero that the
  // length 16 takes in. The literal is split so that E is not read as another hex digit of \x1b.
  cwd.WriteFile("bad.prn", std::string("\x1b"
                                       "E\x1b*b99W\x01\x02\x1b&zz\x1b",
                                       16));
  const std::string command = Program() + " --pdf " + cwd.path() + "/bad.pdf " + cwd.path() +
                              "/bad.prn 2> " + cwd.path() + "/err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(cwd.ReadFile("err.txt").find("warning"), std::string::npos);
  EXPECT_EQ(cwd.ReadFile("bad-1.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
