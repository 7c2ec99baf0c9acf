/*
 * Finds the records that meet the condition list and shows them as a table on the screen or the
 * printer. SearchAndList gathers the choices, ListMatchingRecords finds the first match and asks
 * for the target, and Listing walks on from that match, writing one line per band. The walk
 * depends on two things moving in step: the record node and the work file's current_record, which
 * supplies the number shown. The include flags are shared state too, and decide which fields the
 * bands hold.
 */
#include "commands/query/search_list.h"

#include <algorithm>
#include <string>

#include "commands/query/search_list_layout.h"
#include "dialogs/colour_scheme.h"
#include "dialogs/conditions_dialogs.h"
#include "dialogs/dialogs.h"
#include "dialogs/help_line.h"
#include "dialogs/printer.h"
#include "hangul/input/keys.h"
#include "hangul/screen/screen.h"
#include "hangul/text/text.h"
#include "hangul/widgets/popup_menu.h"
#include "hangul/widgets/screen_stack.h"
#include "platform/johab.h"
#include "platform/status.h"
#include "tables/conditions.h"
#include "tables/print_options.h"
#include "tables/printer_line.h"
#include "tables/record_window.h"
#include "tables/workfile.h"

namespace commands {
namespace {

constexpr int kRowHeight = 22;
constexpr int kScreenRows = 13;  // record and heading rows of the listing area
constexpr int kAreaX1 = 13, kAreaY1 = 63, kAreaX2 = 628, kAreaY2 = 447;
constexpr int kMessageX = 70, kMessageY = 433;

int Background() {
  return dialogs::Colours().work_area;
}

void ClearListingArea() {
  hangul::FillBox(kAreaX1, kAreaY1, kAreaX2, dialogs::BottomY(kAreaY2), Background());
}

void ShowMessage(const char* text) {
  hangul::PutTextColoured(kMessageX, dialogs::BottomY(kMessageY), text,
                          dialogs::Colours().message_text, Background());
}

void PauseForKey() {
  ShowMessage("아무키나 누르시면 계속됩니다."_jb);
  hangul::GetKey(0);
  hangul::FillBox(kMessageX, dialogs::BottomY(kMessageY), 500, dialogs::BottomY(447), Background());
}

// A field value or number in the field colours, cut at a whole character
// where the listing area ends.
void PutFieldText(int x, int y, std::string_view text) {
  // Characters are 8 pixels wide: from x = 580 there is room for (629 - 580) / 8 = 6. A start
  // beyond the right edge gives 0 rather than a negative number turned into a huge size.
  const std::size_t fits = static_cast<std::size_t>(std::max(0, (kAreaX2 + 1 - x) / 8));
  const std::string shown(text.substr(0, tables::WholeCharacterPrefix(text, fits)));
  hangul::PutTextColoured(x, y, shown.c_str(), dialogs::Colours().dialog_text, 15);
}

// The listing once the first match r is known and the target chosen.
class Listing {
 public:
  Listing(ListTarget target, tables::RecordNode* first) : target_(target), r_(first) {}

  void Run() {
    // The screen has a fixed width, while the paper's depends on the print options and the margin.
    const int limit = target_ == ListTarget::kScreen
                          ? kScreenListWidth
                          : PrintedListLimit(tables::Options().paper_width, printable_);
    const auto bands = LayOutBands(tables::Work().structure, tables::IncludeFlags(), limit);
    // A heading line that fails to print ends the listing before a record is written.
    for (std::size_t k = 0; k < bands.size(); ++k)
      if (!ShowBandHeading(bands[k], static_cast<int>(k))) return;
    const int b = static_cast<int>(bands.size());
    // A structure of 13 or more bands still lists, one band line at a time
    // in the last row.
    page_ = std::max(kScreenRows - b, 1);
    // Headings fill rows 3 to b + 2 and records start below them. With 3 bands, page_ is 10 and
    // the first record row is 6.
    first_row_ = b + 3;
    // The row, counted from first_row_, where the next record begins.
    int s = 0;
    while (r_ != nullptr) {
      if (s >= page_) {
        ScrollUp();
        s = page_ - 1;
      }
      const std::uint32_t number = tables::Work().current_record;
      const std::string digits = std::to_string(number);
      // Right-aligned to end at x = 78, so a number of three digits starts at 54. It is drawn for
      // the printer too, where it shows how far the listing has come.
      PutFieldText(78 - 8 * static_cast<int>(digits.size()), kRowHeight * (first_row_ + s), digits);
      const std::string prefix = RecordNumberPrefix(number);
      for (int k = 0; k < b; ++k) {
        // A record may begin near the bottom and scroll part way through. With page_ 10, 3 bands
        // and s = 9, the first line goes in row 9; the second scrolls and sets s to 8, the third
        // scrolls and sets s to 7, so each lands in row 9. s may fall below 0, but s + k does not.
        if (s + k >= page_) {
          ScrollUp();
          s = page_ - 1 - k;
        }
        if (!ListBandLine(bands[static_cast<std::size_t>(k)], first_row_ + s + k,
                          k == 0 ? prefix : std::string(10, ' ')))
          return;
        ++lines_;
        // The pause counts band lines, not records, so it can come between two bands of one
        // record.
        if (target_ == ListTarget::kScreen && lines_ % page_ == 0) PauseForKey();
      }
      // Stepped before the search goes on from the next node, so that number and node stay
      // together.
      ++tables::Work().current_record;
      s += b;
      r_ = FindNextMatch(tables::WindowNext(r_));
    }
    // A full last page has already paused: 20 lines on pages of 10 end without another pause, 25
    // lines get one more here.
    if (target_ == ListTarget::kScreen && lines_ % page_ != 0) PauseForKey();
  }

 private:
  // The band's headings on the screen, or its heading line on the printer.
  bool ShowBandHeading(const ListBand& band, int k) {
    const hangul::ScopedTextStyle style(dialogs::Colours().menu_title, Background());
    hangul::PutText(20, 66, "레코드#"_jb);
    if (target_ == ListTarget::kPrinter) return Print(band.heading_line);
    // Headings start 8 pixels left of their values: column 0 has its heading at x = 92 and its
    // values at x = 100.
    for (const ListColumn& column : band.columns)
      hangul::PutText(8 * (column.start + 12) - 4, kRowHeight * (k + 3), column.heading.c_str());
    return true;
  }

  bool ListBandLine(const ListBand& band, int row, const std::string& prefix) {
    if (target_ == ListTarget::kPrinter) return Print(BandLine(band, r_->buffer, prefix));
    for (const ListColumn& column : band.columns)
      PutFieldText(8 * (column.start + 12) + 4, kRowHeight * row,
                   ListedValue(tables::FieldText(r_->buffer, column.field)));
    return true;
  }

  // One line on the paper, in as many printed lines as it needs.
  bool Print(std::string_view line) const {
    // The first part that fails to print stops the rest, and the false returned ends Run.
    for (const std::string& part : WrapPrintedLine(line, printable_))
      if (dialogs::PrintLine(part, 1) != 1) return false;
    return true;
  }

  // Moves the record rows up by one and leaves the headings in place. With 3 bands the strip runs
  // from y = 132 to 351.
  void ScrollUp() {
    hangul::Drawing().ScrollRectUp(16, kRowHeight * first_row_, 625,
                                   kRowHeight * (first_row_ + page_) - 1, kRowHeight, Background());
  }

  ListTarget target_;
  tables::RecordNode* r_;
  // Worked out when the Listing is made, so the printer options must be settled by then.
  const std::size_t printable_ =
      tables::PrintableCharacters(tables::FamilyOfModel(tables::Options().printer_model),
                                  tables::Options().left_margin);
  int page_ = 1;
  int first_row_ = 3;
  std::uint32_t lines_ = 0;
};

}  // namespace

int ListMatchingRecords() {
  // Set before the search starts, so that record numbers count from the first record.
  tables::Work().current_record = 1;
  // The search comes before the question, so the user is not asked about a printer when there is
  // nothing to list.
  tables::RecordNode* r = FindNextMatch(tables::WindowFirst());
  if (r == nullptr) {
    dialogs::MessageBox("해당되는 자료가 없음"_jb,
                        {"조건에 해당되는 자료가 없습니다."_jb, "<ESC>키를 누르세요."_jb});
    return status::kDone;
  }
  const int answer = dialogs::QuestionBox({"프린터로 출력을 원하십니까 ?"_jb});
  if (answer == dialogs::kAnswerStop) return status::kCancelled;
  const ListTarget target =
      answer == dialogs::kAnswerYes ? ListTarget::kPrinter : ListTarget::kScreen;
  ClearListingArea();
  if (target == ListTarget::kPrinter) {
    if (dialogs::PreparePrinter() == 0) return status::kDone;
    ShowMessage("< 인쇄를 중지 하시려면 CTRL_C키를 누르세요. >"_jb);
  }
  Listing(target, r).Run();
  if (target == ListTarget::kPrinter) {
    // Run does not report a stopped printout, so the page is ejected and the fonts released in
    // that case as well.
    dialogs::PrintByte(dialogs::kFormFeed);
    dialogs::ReleasePrinterFonts();
  }
  ClearListingArea();
  return status::kDone;
}

namespace {

// 제외필드 선택: the fields picked are left out of this listing and the
// next ones (also what an ESC left picked) → false on ESC.
bool PickLeftOutFields() {
  const dialogs::FieldPick pick =
      dialogs::PickFields(45, 4, tables::Work().structure.count, "선택"_jb);
  // The flags go over unchanged; the layout gives a column to a field whose flag is 1.
  std::copy(pick.flags.begin(), pick.flags.end(), tables::IncludeFlags().begin());
  return !pick.cancelled;
}

}  // namespace

int SearchAndList() {
  tables::Work().current_record = 1;
  static const char* const kItems[] = {"제외필드 선택"_jb, "조건 만들기"_jb};
  const int choice = hangul::PopupMenu(128, 64, 0, dialogs::Colours().dialog_text, 7, kItems);
  // Picking fields leads straight on to the conditions, while the other item skips the pick. ESC
  // at one step keeps the later ones from opening.
  const bool go_on = choice != status::kCancelled && (choice != 0 || PickLeftOutFields()) &&
                     dialogs::BuildConditions("검색할 키 입력"_jb) != status::kCancelled;
  // Taken down on both paths, before the listing draws in the same area.
  hangul::PopScreenArea();
  if (!go_on) return status::kCancelled;
  return ListMatchingRecords();
}

}  // namespace commands
