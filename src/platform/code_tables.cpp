#include "platform/code_tables.h"

#include <memory>

namespace platform::code_tables {

const Lookups& TheLookups() {
  static const std::unique_ptr<const Lookups> lookups = [] {
    auto t = std::make_unique<Lookups>();
    for (const TwoByteCode& c : TwoByteCodes()) {
      if (c.cp949 != 0) {
        t->cp949_to_johab[c.cp949] = c.johab;
        t->johab_to_cp949[c.johab] = c.cp949;
      }
      t->johab_to_unicode[c.johab] = c.unicode;
      t->unicode_to_johab[c.unicode] = c.johab;
    }
    return std::unique_ptr<const Lookups>(std::move(t));
  }();
  return *lookups;
}

}  // namespace platform::code_tables
