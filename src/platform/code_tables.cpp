/*
 * Turns the generated code list into four direct look-up arrays, leaving entry 0 alone for
 * characters that CP949 lacks.
 */
#include "platform/code_tables.h"

namespace platform::code_tables {

const Lookups* BuildLookups() {
  static Lookups t;
  for (const TwoByteCode& c : TwoByteCodes()) {
    if (c.cp949 != 0) {
      t.cp949_to_johab[c.cp949] = c.johab;
      t.johab_to_cp949[c.johab] = c.cp949;
    }
    t.johab_to_unicode[c.johab] = c.unicode;
    t.unicode_to_johab[c.unicode] = c.johab;
  }
  return &t;
}

}  // namespace platform::code_tables
