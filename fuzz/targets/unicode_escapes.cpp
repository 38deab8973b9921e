// The "\u" escapes of a reply (USC2解码): the text is quoted into a script
// literal for unescape(). Whatever the text, the literal must stay one
// literal: no quote or line break of the text may end it early, so no text
// of a server becomes script code.
#include <cstdlib>

#include "fuzz/stand_ins/no_script_control.h"
#include "framework/web/script_decoders.h"

using namespace corvala;

namespace {

const char kHead[] = "function xx(){var x='";
const char kTail[] = "';return unescape(x);}";

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Text text(reinterpret_cast<const char*>(data), size);
  UnescapeUnicode(text);
  Utf16LeBytesToText(Bytes(data, data + size));

  // Checked on the GBK bytes the script control gets: every lead byte has a
  // trail byte (a converter may take any byte after a lead along with it),
  // and no quote or line break stands outside a character or an escape.
  const Text& statement = fuzz::LastScriptStatement();
  const size_t head = sizeof kHead - 1, tail = sizeof kTail - 1;
  if (statement.compare(0, head, kHead) != 0 || statement.size() < head + tail ||
      statement.compare(statement.size() - tail, tail, kTail) != 0) {
    abort();
  }
  const size_t close = statement.size() - tail;
  auto character = [&](size_t at) -> size_t {  // bytes of the character at `at`
    const auto b = static_cast<unsigned char>(statement[at]);
    if (!IsLead(b)) return 1;
    if (at + 1 >= close || !IsTrail(static_cast<unsigned char>(statement[at + 1]))) abort();
    return 2;
  };
  for (size_t at = head; at < close;) {
    const char c = statement[at];
    if (c == '\'' || c == '\r' || c == '\n') abort();
    if (c == '\\') {
      if (at + 1 >= close) abort();  // it would swallow the closing quote
      at += 1 + character(at + 1);
    } else {
      at += character(at);
    }
  }
  return 0;
}
