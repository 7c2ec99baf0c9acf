// The front end hears of every file a drive gets or loses, so one that keeps
// the drives in storage of its own (the browser's) saves them then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "harness/harness.h"
#include "platform/dos.h"
#include "platform/file_replacement.h"
#include "platform/frontend.h"
#include "platform/printer.h"

namespace {

// Counts into an int of the fixture through a reference: SetFrontend takes the frontend over as a
// unique_ptr, so the test keeps no pointer to ask afterwards. The reference also means that the
// fixture has to outlive any call to FilesChanged.
class CountingFrontend final : public platform::Frontend {
 public:
  explicit CountingFrontend(int& changes) : changes_(changes) {}
  void Pump(int) override {}
  std::uint64_t NowMs() override { return 0; }
  void Beep(int, int) override {}
  void FilesChanged() override { ++changes_; }

 private:
  int& changes_;
};

class FilesChanged : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::ResetMachine();
    platform::SetFrontend(std::make_unique<CountingFrontend>(changes_));
  }
  void TearDown() override { harness::ResetMachine(); }

  int changes_ = 0;
  harness::TempCwd cwd_;
};

// The cases run in order on one drive and lean on each other. A.DAT from the first is written
// again, replaced, and then stands in the way of the failing rename; B.DAT becomes C.DAT, which is
// deleted, so that the second delete finds nothing. Moving or dropping a case breaks those after
// it.
TEST_F(FilesChanged, EachChangeOfADriveIsHeardOnceAndFailuresNotAtAll) {
  struct Case {
    const char* what;
    // Returns true when the step went as expected, so the cases that must fail negate the call's
    // result.
    std::function<bool()> change;
    int heard;
  };
  const std::uint8_t bytes[] = {1, 2, 3};
  const Case cases[] = {
      {"a created file closed", [&] {
         const int handle = platform::dos::Create("A.DAT");
         return handle >= 0 && platform::dos::Write(handle, bytes, 3) == 3 &&
                platform::dos::Close(handle);
       }, 1},
      {"an open file's bytes flushed", [&] {
         const int handle = platform::dos::Open("A.DAT", platform::dos::kReadWrite);
         const bool flushed = handle >= 0 && platform::dos::Write(handle, bytes, 3) == 3 &&
                              platform::dos::Flush(handle);
         // Taken between Flush and Close, to show that the two notices come one from each and not
         // both from the close.
         const int before_close = changes_;
         return platform::dos::Close(handle) && flushed && before_close == 1;
       }, 2},
      {"a file replaced", [&] {
         auto file = platform::FileReplacement::Begin("A.DAT");
         return file && file->Write(bytes) && file->Commit();
       }, 1},
      {"a new name taken", [&] {
         auto file = platform::FileReplacement::Begin("B.DAT");
         return file && file->Write(bytes) &&
                file->CommitAsNew("B.DAT") == platform::FileReplacement::NewName::kDone;
       }, 1},
      {"a rename", [] { return platform::dos::Rename("B.DAT", "C.DAT"); }, 1},
      {"a rename onto a name that exists", [] { return !platform::dos::Rename("C.DAT", "A.DAT"); }, 0},
      {"a delete", [] { return platform::dos::Delete("C.DAT"); }, 1},
      {"a delete of nothing", [] { return !platform::dos::Delete("C.DAT"); }, 0},
  };
  for (const Case& c : cases) {
    // Cleared per case, so heard is that case's own count; the flush case also needs it for its
    // before_close of 1.
    changes_ = 0;
    EXPECT_TRUE(c.change()) << c.what;
    EXPECT_EQ(changes_, c.heard) << c.what;
  }
}

TEST_F(FilesChanged, APrintFileIsHeardAtTheWaitForAKeyAfterItsBytes) {
  platform::PrinterSend(0, 'x');
  platform::FlushPrinters(false);
  EXPECT_EQ(changes_, 0) << "a poll while printing";
  platform::FlushPrinters(true);
  EXPECT_EQ(changes_, 1);
  // A second wait with no new bytes must add nothing, or a program idling at the keyboard would
  // have its drives saved again and again.
  platform::FlushPrinters(true);
  EXPECT_EQ(changes_, 1) << "nothing printed since";
  platform::ClosePrinters();
}

}  // namespace
