/*
 * Puts the platform modules back to their start state by calling each one's own reset in turn,
 * keeping no state here; clearing the key queue also zeroes the shift flags.
 */
#include "platform/machine.h"

#include "platform/bios_keyboard.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/trace.h"
#include "platform/video.h"

namespace platform {

void ResetAll() {
  ResetVideo();
  ClearKeyQueue();
  ResetStopRequest();
  dos::CloseAll();
  dos::ResetDrives();
  dos::SetCriticalErrorHandler(nullptr);
  ClosePrinters();
  for (int port = 0; port < kPrinterPorts; ++port) SetPrinterStatusOverride(port, std::nullopt);
  ResetFreeMemory();
  SetTraceSink(nullptr);
}

}  // namespace platform
