/*
 * Describes the five menus as a static table. Each item pairs a command id from
 * VintrellMenuCommand with a caption and a conversion that takes the input text and the settings.
 * Of and DigestOf adapt plain text or byte functions to that shape. BuildMenus runs once behind
 * VintrellMenus, and FindVintrellMenuItem maps a command id back to its item by linear search.
 */
#include "encoding_tool/vintrell_menus.h"

#include "encoding_tool/chinese_script.h"
#include "encoding_tool/code_page_text.h"
#include "encoding_tool/digests.h"
#include "encoding_tool/one_key_reports.h"
#include "encoding_tool/rc4.h"
#include "encoding_tool/text_operations.h"
#include "encoding_tool/unicode_text_forms.h"
#include "encoding_tool/url_coding.h"
#include "framework/web/script_decoders.h"

namespace corvala {

namespace {

using Plain = Text (*)(const Text&);
using OfBytes = Text (*)(const Bytes&);

// A conversion that needs no setting.
MenuConversion Of(Plain convert) {
  // The settings are ignored here; only the RC4 and report items, written as explicit lambdas,
  // read the keys.
  return [convert](const Text& input, const EncodingSettings&) { return convert(input); };
}

// A digest of the input's GBK bytes.
MenuConversion DigestOf(OfBytes digest) {
  // Hashing TextToBytes(input) makes the digest depend on the GBK bytes of the input.
  return [digest](const Text& input, const EncodingSettings&) { return digest(TextToBytes(input)); };
}

// A default item has command 0, which FindVintrellMenuItem refuses, so a separator can never be
// run.
VintrellMenuItem Separator() { return {}; }

std::vector<VintrellMenu> BuildMenus() {
  // id(m, i) gives 40000 + 100m + i; the first URL item is 40101 and the last report item is
  // 40502.
  auto id = VintrellMenuCommand;
  return {
      {"菜单_加密解密", "加密解密",
       {
           {id(1, 1), "URL加密(GBK)", Of([](const Text& t) { return UrlEncode(t, true, false); })},
           {id(1, 2), "URL解密(GBK)", Of([](const Text& t) { return UrlDecode(t, false); })},
           Separator(),
           {id(1, 3), "URL加密(UTF8)", Of([](const Text& t) { return UrlEncode(t, true, true); })},
           {id(1, 4), "URL解密(UTF8)", Of([](const Text& t) { return UrlDecode(t, true); })},
           Separator(),
           {id(1, 5), "RC4加密",
            [](const Text& t, const EncodingSettings& s) { return Rc4EncipherText(t, s.menuKey); }},
           {id(1, 6), "RC4解密",
            [](const Text& t, const EncodingSettings& s) { return Rc4DecipherText(t, s.menuKey); }},
           Separator(),
           {id(1, 7), "BASE64加密", Of(Base64EncodeOfText)},
           {id(1, 8), "BASE64解密", Of(Base64DecodeToText)},
       }},
      {"菜单_Vintrell1", "Vintrell1",
       {
           {id(2, 1), "简体_到_繁体", Of(ToTraditionalChinese)},
           {id(2, 2), "繁体_到_简体", Of(ToSimplifiedChinese)},
           Separator(),
           {id(2, 3), "BIG5_到_简体", Of(Big5ToSimplified)},
           {id(2, 4), "简体_到_BIG5", Of(SimplifiedToBig5)},
           Separator(),
           {id(2, 5), "BIG5_到_繁体", Of(Big5ToGbk)},
           {id(2, 6), "繁体_到_BIG5", Of(GbkToBig5)},
       }},
      {"菜单_Vintrell2", "Vintrell2",
       {
           {id(3, 1), "ansi_到_usc2", Of([](const Text& t) { return EscapeUnicode(t); })},
           {id(3, 2), "usc2_到_ansi", Of(UnescapeUnicode)},
           Separator(),
           {id(3, 3), "GB2312_到_UTF8", Of(GbkToUtf8Text)},
           {id(3, 4), "UTF8_到_GB2312", Of(Utf8TextToGbk)},
           Separator(),
           {id(3, 5), "ansi_到_Unicode", Of(GbkToUtf16Text)},
           {id(3, 6), "Unicode_到_ansi", Of(Utf16TextToGbk)},
           {id(3, 7), "ansi_到_Unicode_str", Of(TextToCharRefs)},
           {id(3, 8), "Unicode_str_到_ansi", Of(CharRefsToText)},
           Separator(),
           {id(3, 9), "Unicode_到_UTF8", Of(Utf16TextToUtf8Text)},
           {id(3, 10), "UTF8_到_Unicode", Of(Utf8TextToUtf16Text)},
       }},
      {"菜单_取哈希值", "取哈希值",
       {
           {id(4, 1), "取MD2", DigestOf(Md2Hex)},
           {id(4, 2), "取MD4", DigestOf(Md4Hex)},
           {id(4, 3), "取MD5", DigestOf([](const Bytes& d) { return Md5Hex(d); })},
           {id(4, 4), "取MD5(中文)", Of([](const Text& t) { return Md5OfText(t, true); })},
           {id(4, 5), "取sha1", DigestOf(Sha1Hex)},
           {id(4, 6), "取crc32", DigestOf(Crc32Hex)},
       }},
      {"菜单_一键解码", "一键解码",
       {
           {id(5, 1), "一键编码(&B)",
            [](const Text& t, const EncodingSettings& s) { return OneKeyEncodeReportText(t, s.reportKey); }},
           {id(5, 2), "一键解码(&J)",
            [](const Text& t, const EncodingSettings& s) { return OneKeyDecodeReportText(t, s.reportKey); }},
       }},
  };
}

}  // namespace

const std::vector<VintrellMenu>& VintrellMenus() {
  // The table is built on the first call and then shared, so item pointers returned from it stay
  // valid for the rest of the program.
  static const std::vector<VintrellMenu> menus = BuildMenus();
  return menus;
}

const VintrellMenuItem* FindVintrellMenuItem(int command) {
  // Command 0 is refused up front because every separator carries it.
  if (command == 0) return nullptr;
  for (const VintrellMenu& menu : VintrellMenus()) {
    for (const VintrellMenuItem& item : menu.items) {
      // The first item with the id wins; ids do not clash between menus because the menu number
      // fills the hundreds.
      if (item.command == command) return &item;
    }
  }
  return nullptr;
}

}  // namespace corvala
