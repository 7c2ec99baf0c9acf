#include "shell/child_programs.h"

#include <cerrno>
#include <optional>
#include <string>

#include "dialogs/dialogs.h"
#include "hangul/input/keys.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/screen_stack.h"
#include "hangul/widgets/window.h"
#include "platform/child.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/support_files.h"
#include "shell/main_screen.h"
#include "shell/screen_session.h"
#include "shell/start_drive.h"
#include "tables/table_options.h"

namespace shell {

namespace {

std::string Repeat(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

void ShowChildMemoryBox(hangul::StringList lines) {
  dialogs::MessageBox("메모리 부족"_jb, lines);
}

// A child that could not be started: for want of memory (`error` ENOMEM or
// EAGAIN) the memory box with `memory_lines`, else why the program could
// not be run.
void ShowStartFailure(int error, hangul::StringList memory_lines) {
  if (error == ENOMEM || error == EAGAIN) {
    ShowChildMemoryBox(memory_lines);
    return;
  }
  const char* reason = error == EACCES || error == EPERM
                           ? "실행시킬 권한이 없는 화일입니다."_jb
                           : "실행시킬 수 있는 풀그림 화일이 아닙니다."_jb;
  dialogs::MessageBox("실행 실패"_jb,
                      {"풀그림을 실행시킬 수 없습니다."_jb, reason, "ESC키를 누르셔요."_jb});
}

// What the document viewer's exit status says went wrong, in a box; nothing
// for 0 (shown) and -1 (not started: the memory box says that).
void ShowViewerFailure(int status) {
  if (status == 0 || status == -1) return;
  const char* reason = "보기 풀그림이 이 문서를 읽지 못했습니다."_jb;
  if (status == platform::kViewerNoDisplay) reason = "문서를 보여 줄 화면(DISPLAY)이 없습니다."_jb;
  if (status == platform::kViewerNotOpened)
    reason = "xdg-open이 문서를 브라우저로 열지 못했습니다."_jb;
  dialogs::MessageBox("문서 보기 실패"_jb, {reason, "ESC키를 누르셔요."_jb});
}

}  // namespace

std::string ShellBanner() {
  const std::string light = "\u2592", dark = "\u2593", indent(5, ' ');
  const std::string edge = indent + Repeat(light, 2) + Repeat(dark, 38) + Repeat(light, 2);
  const std::string side = indent + Repeat(dark, 2) + std::string(38, ' ') + Repeat(dark, 2);
  const std::string middle = indent + Repeat(dark, 2) + std::string(6, ' ') +
                             "Type Exit Return To MODAON" + std::string(6, ' ') + Repeat(dark, 2);
  // The last line ends with a line feed too, so the host shell's prompt
  // starts on a line of its own.
  return edge + "\n" + side + "\n" + middle + "\n" + side + "\n" + edge + "\n";
}

std::vector<std::string> WordProcessorArguments(const std::string& program) {
  std::vector<std::string> argv = {program};
  if (!tables::DocumentExported()) return argv;
  const std::string& document = tables::LastExportedDocument();
  const std::optional<std::string> host = platform::dos::HostPath(document);
  argv.push_back(host ? *host : platform::johab::ToUtf8(document));
  return argv;
}

void RunDosShell() {
  if (!platform::HostRunsPrograms()) {
    dialogs::MessageBox("명령 해석기가 없습니다."_jb, {"이곳에는 도스 명령을 실행할 명령 해석기가"_jb,
                                                      "없습니다. ESC키를 누르세요."_jb});
    RepaintWorkArea();
    return;
  }
  // Looked for in the current directory, then along PATH, and run as found.
  const std::optional<std::string> interpreter =
      platform::FindProgram(platform::CommandInterpreter());
  if (!interpreter) {
    dialogs::MessageBox("command.com이 없습니다."_jb, {"현재 디렉토리안에 command.com화일이"_jb,
                                                       "없습니다. command.com을 현재 디렉토리로"_jb,
                                                       "복사해 주셔요. ESC키를 누르세요."_jb});
    RepaintWorkArea();
    return;
  }
  if (!platform::CanRunInteractiveChild()) {
    dialogs::MessageBox("터미널이 없습니다."_jb, {"도스 명령을 실행할 터미널 에뮬레이터가"_jb,
                                                  "없습니다. x-terminal-emulator를 설치하거나"_jb,
                                                  "TERMINAL을 정해 주셔요. ESC키를 누르세요."_jb});
    RepaintWorkArea();
    return;
  }
  SelectStartDrive();
  LeaveGraphics();
  const int status = platform::RunChild({*interpreter}, true, ShellBanner());
  const int start_error = errno;
  ReturnToGraphics();
  if (status == -1) ShowStartFailure(start_error, {"메모리가 부족합니다. ESC키를 누르세요."_jb});
}

int LaunchWordProcessor() {
  SelectStartDrive();
  const int start = StartDrive();
  if (start == platform::dos::kDriveA || start == platform::dos::kDriveB) {
    hangul::SetSaveBackground(1);
    hangul::OpenWindowCentred("아래아한글(HWP)준비"_jb,
                              {"아래아한글(hwp)풀그림을 실행시킬 준비를 해주셔요."_jb,
                               "준비가 되셨으면  <ENTER>키를 누르셔요."_jb});
    while (hangul::GetKey(0) != hangul::key::kEnter) {
    }
    hangul::RestoreBackground();
    hangul::SetSaveBackground(0);
  }
  std::optional<std::string> program = platform::FindProgram("hwp");
  // Without the word processor the document opens in the viewer shipped
  // with this program, which hands it to the browser and ends.
  const bool viewer = !program && tables::DocumentExported();
  if (viewer) program = platform::FindCompanionProgram("modaon-hwp");
  if (!program) {
    dialogs::MessageBox("아래아한글(HWP)가 없음"_jb,
                        {"현재의 경로에는 아래아한글(hwp)가 존재하지 않습니다."_jb,
                         "HWP부르기 작업은 취소됩니다.ESC키를 누르시면 계속됩니다."_jb});
    return 0;
  }
  static const char* const memory_lines[] = {
      "아래아한글(HWP)을 실행시킬 정도의 여분의 메모리가 없습니다."_jb,
      "불필요한 램상주 풀그림을 제거하십시오. ESC키를 누르셔요."_jb};
  if (hangul::PushScreenArea(12, 31, 628, 62) != 1) {
    ShowChildMemoryBox(memory_lines);
    return 1;
  }
  if (viewer) {
    // The viewer takes neither the screen nor the keyboard: the main screen
    // stays up while it hands the document to the browser.
    const int status = platform::RunCompanion(WordProcessorArguments(*program));
    const int start_error = errno;
    hangul::PopScreenArea();
    if (status == -1) ShowStartFailure(start_error, memory_lines);
    ShowViewerFailure(status);
    return 1;
  }
  LeaveGraphics();
  const int status = platform::RunChild(WordProcessorArguments(*program), false);
  const int start_error = errno;
  ReturnToGraphics();
  // The boxes stand over the main screen, drawn again first.
  DrawMainScreen();
  if (status == -1) ShowStartFailure(start_error, memory_lines);
  if (status > 0) {
    const std::string ended = std::string("아래아한글(hwp)이 오류로 끝났습니다. (끝 상태 "_jb) +
                              std::to_string(status) + ")";
    dialogs::MessageBox("아래아한글(HWP) 실행 실패"_jb, {ended.c_str(), "ESC키를 누르셔요."_jb});
  }
  hangul::PopScreenArea();
  return 1;
}

}  // namespace shell
