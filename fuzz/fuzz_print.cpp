// Any byte stream given to the print preview's stream reader: it must end
// without a crash, whatever the stream holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "print_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto family :
       {print_preview::StreamFamily::kEscP, print_preview::StreamFamily::kPcl}) {
    long dots = 0;
    print_preview::ReadPrinterStream(std::span(data, size), family,
                                     [&](const print_preview::PageBitmap& page) {
                                       dots += static_cast<long>(page.bits.size());
                                     });
  }
  return 0;
}
