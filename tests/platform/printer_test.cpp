/*
 * Sends bytes to the emulated printer ports and reads back what reached their destinations. Port 0
 * is set by MODAON_LPT1 and port 1 by MODAON_LPT2, to a file or to a command's input; an unset
 * port appends to a file in the current directory. Output is looked at after ClosePrinters, or
 * after a keyboard call that passes it on. The variables belong to the whole process, so the
 * fixture removes them after each test.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "harness/harness.h"
#include "platform/bios_keyboard.h"

namespace {

class Printer : public ::testing::Test {
 protected:
  void SetUp() override { harness::ResetAll(); }
  void TearDown() override {
    platform::ClosePrinters();
    ::unsetenv("MODAON_LPT1");
    ::unsetenv("MODAON_LPT2");
  }
  // Expects each byte to be accepted with a ready status, so a refused byte shows at once and not
  // just as a short file.
  void Send(int port, std::string_view bytes) {
    for (const char c : bytes)
      EXPECT_EQ(platform::PrinterSend(port, static_cast<std::uint8_t>(c)), platform::kPrinterReady);
  }
  harness::TempCwd cwd_;
};

TEST_F(Printer, UnsetPortAppendsToItsFileInTheStartDirectory) {
  cwd_.WriteFile("LPT2.PRN", "old ");
  EXPECT_EQ(platform::PrinterStatus(1), platform::kPrinterReady);
  Send(1, "\x1b@new");
  platform::ClosePrinters();
  EXPECT_EQ(cwd_.ReadFile("LPT2.PRN"), "old \x1b@new");
}

TEST_F(Printer, FileAndPipeDestinations) {
  ::setenv("MODAON_LPT1", ("file:" + cwd_.path() + "/out.prn").c_str(), 1);
  ::setenv("MODAON_LPT2", ("pipe:dd status=none of=" + cwd_.path() + "/piped.prn").c_str(), 1);
  Send(0, "to file");
  // The length of 9 is given because the text holds a zero byte: 7 characters, the zero and the x.
  // Without it the string would end after "to pipe".
  Send(1, std::string("to pipe\0x", 9));
  platform::ClosePrinters();
  EXPECT_EQ(cwd_.ReadFile("out.prn"), "to file");
  EXPECT_EQ(cwd_.ReadFile("piped.prn"), std::string("to pipe\0x", 9));
}

TEST_F(Printer, UnwritableDestinationReportsAnError) {
  ::setenv("MODAON_LPT1", "file:/nonexistent-directory/out.prn", 1);
  // The error must show in the status before any byte is sent. The status is a set of bits, hence
  // the masks.
  EXPECT_NE(platform::PrinterStatus(0) & platform::kPrinterIoError, 0);
  EXPECT_NE(platform::PrinterSend(0, 'x') & platform::kPrinterIoError, 0);
  EXPECT_EQ(platform::PrinterStatus(0) & platform::kPrinterTimeout, 0)
      << "a time-out would be retried for ever";
}

TEST_F(Printer, OverrideForcesTheStatus) {
  platform::SetPrinterStatusOverride(0, platform::kPrinterOutOfPaper);
  // The override rules both the status call and the send; std::nullopt gives the port its own
  // status back.
  EXPECT_EQ(platform::PrinterStatus(0), platform::kPrinterOutOfPaper);
  EXPECT_EQ(platform::PrinterSend(0, 'x'), platform::kPrinterOutOfPaper);
  platform::SetPrinterStatusOverride(0, std::nullopt);
  EXPECT_EQ(platform::PrinterStatus(0), platform::kPrinterReady);
  EXPECT_EQ(platform::PrinterStatus(5), platform::kPrinterTimeout) << "no such port";
}

}  // namespace

namespace {

TEST_F(Printer, APollHandsTheBytesOnAndAWaitForAKeyEndsAPipeJob) {
  ::setenv("MODAON_LPT1", ("file:" + cwd_.path() + "/file.prn").c_str(), 1);
  ::setenv("MODAON_LPT2", ("pipe:dd status=none of=" + cwd_.path() + "/job.prn").c_str(), 1);
  Send(0, "line 1\n");
  Send(1, "job 1");
  // The port is still open here: a mere poll of the keyboard has to bring the bytes to the file.
  platform::BiosKeyAvailable();
  EXPECT_EQ(cwd_.ReadFile("file.prn"), "line 1\n");

  harness::Run([] { return platform::BiosReadKey().ascii; });
  EXPECT_EQ(cwd_.ReadFile("job.prn"), "job 1") << "the command has had the end of its input";
  Send(1, "job 2");
  platform::ClosePrinters();
  EXPECT_EQ(cwd_.ReadFile("job.prn"), "job 2") << "a new job: dd wrote its file anew";
}

}  // namespace
