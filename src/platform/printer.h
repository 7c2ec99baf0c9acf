// The parallel printer ports LPT1 to LPT3 (BIOS printer service).
//
// Each port appends its byte stream to a destination from the machine
// settings: MODAON_LPT1=file:PATH appends to a file, MODAON_LPT1=pipe:CMD ARGS
// starts CMD with ARGS (split on blanks, no shell) and writes to its input.
// An unconfigured port writes to the file "LPTn.PRN" in the start directory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// BIOS status bits.
inline constexpr std::uint8_t kPrinterTimeout = 0x01;
inline constexpr std::uint8_t kPrinterIoError = 0x08;
inline constexpr std::uint8_t kPrinterSelected = 0x10;
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr std::uint8_t kPrinterAck = 0x40;
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;
inline constexpr std::uint8_t kPrinterReady = kPrinterSelected | kPrinterNotBusy;

inline constexpr int kPrinterPorts = 3;

// port 0 = LPT1. Returns the status after the byte.
std::uint8_t PrinterSend(int port, std::uint8_t byte);
std::uint8_t PrinterStatus(int port);
// Tests: force a status (nullopt: the real one, and no queued statuses).
void SetPrinterStatusOverride(int port, std::optional<std::uint8_t> status);
// Tests: the next sends on the port give these statuses in turn, before any
// forced one; a byte is written only when its status has no error bit.
void QueuePrinterStatuses(int port, std::vector<std::uint8_t> statuses);
// Closes the destinations (flushes files, ends pipes).
void ClosePrinters();

// The keyboard calls this. A poll hands the bytes sent so far on to the
// destinations; a wait for a key ends the jobs of pipe destinations (the
// command gets the end of its input; the next byte starts a new one), since
// whatever the program printed is done once it waits for the user.
void FlushPrinters(bool end_pipe_jobs);

}  // namespace platform
