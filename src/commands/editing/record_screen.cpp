#include "commands/editing/record_screen.h"

#include <algorithm>

#include "platform/bios_keyboard.h"

namespace commands {

namespace key = hangul::key;

RecordScreen::RecordScreen()
    : work_(tables::Work()),
      count_(std::clamp<int>(work_.structure.count, 0, tables::kMaxFields)) {}

bool RecordScreen::TakeRecord(const tables::RecordNode* node) {
  if (node == nullptr) return false;
  record_ = node->buffer;
  SetRecordNumber(node->record);
  return true;
}

void RecordScreen::RunFields(std::span<const EditingMenuItem> menu) {
  while (!done_) {
    hangul::KeyCode k = key::kEnter;
    try {
      if (Def(cursor_).type == tables::FieldType::kComputed && auto_calculation_) {
        if (const std::optional<int> back = FieldToBackUpTo()) {
          cursor_ = *back;
          continue;
        }
        ComputeCurrentField();
      } else {
        k = EditCurrentField();
        if (k == key::kF10 || k == key::kF1) k = ChooseEditingFunction(menu);
      }
      Dispatch(k);
    } catch (const platform::ProgramStop&) {
      // Stopped in one of the screen's boxes (its menu, a question): the
      // typing is kept too. After a stop that came as a key the user has
      // not let a refused text go: nothing more is written.
      if (platform::StopCameAsKey()) throw;
      Stop();
    }
    // Asked to stop: once the field's text has been taken (a refused text
    // waits for the user, with the box that said why).
    if (k != 0 && platform::StopRequested()) Stop();
  }
}

void RecordScreen::Dispatch(hangul::KeyCode k) {
  last_key_ = k;
  switch (k) {
    case key::kEnter:
      Enter();
      break;
    case key::kUp:
      Up();
      break;
    case key::kDown:
      Down();
      break;
    case key::kPgUp:
      PageUp();
      break;
    case key::kPgDn:
      PageDown();
      break;
    case key::kCtrlPgUp:
      FirstRecord();
      break;
    case key::kCtrlPgDn:
      LastRecord();
      break;
    case key::kCtrlD:
      if (OnNewRecord())
        Refuse();
      else
        ToggleRecordDeletion(RecordNumber());
      break;
    case key::kAltF:
      Find();
      break;
    case key::kCtrlA:
      ToggleAutoCalculation(auto_calculation_);
      break;
    case key::kAltC:
      Batch();
      break;
    case key::kAltR:
      Recalculate();
      break;
    case key::kEsc:
      Escape();
      break;
    default:  // 0 (a date refused) and any other key: the field again
      DispatchOwn(k);
      break;
  }
}

}  // namespace commands
