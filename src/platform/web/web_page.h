// What the C++ side calls in the page (web_library.js). Only platform/web
// uses these.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// The next key the page queued: writes its KeyboardEvent.code (NUL-ended)
// and returns its modifier state (web_keys.h), or -1 when none is queued.
int modaon_next_key(char* code, int size);
// Gives the browser its turn until a key comes or timeout_ms pass (-1: no
// timeout; 0: just a turn).
void modaon_wait(int timeout_ms);
// Puts the rectangle x, y, width, height of the RGBA picture of the screen
// (640 pixels a row, `height` rows, in the program's memory) on the canvas.
void modaon_present(const std::uint8_t* pixels, int height, int x, int y, int width,
                    int rows);
void modaon_beep(int frequency_hz, int duration_ms);
// A file on drive C: was closed, replaced, renamed or removed: the page
// saves the drive to the browser's storage.
void modaon_files_changed();
// Opens an HTML page (UTF-8) in a new tab.
void modaon_open_page(const char* html, std::size_t size);
// Text the program writes on its console (the farewell lines).
void modaon_console_write(const char* text, std::size_t size);
// The program ended: the page shows the farewell and a button to start again.
void modaon_program_ended();
// A printed page in dots, row_bytes a row, bit 7 of a byte leftmost.
void modaon_printed_page(const std::uint8_t* bits, int width, int height, int row_bytes);
}
