#pragma once
// The encoding tool's digests as hexadecimal text: MD2, MD4, MD5 and SHA1
// through the system's CryptoAPI, CRC-32 computed here.
#include "framework/codepage.h"

namespace corvala {

constexpr unsigned kHashMd2 = 0x8001;   // CALG_MD2
constexpr unsigned kHashMd4 = 0x8002;   // CALG_MD4
constexpr unsigned kHashMd5 = 0x8003;   // CALG_MD5
constexpr unsigned kHashSha1 = 0x8004;  // CALG_SHA1

// Upper-case hexadecimal of the `length`-byte digest of `data` from the
// default RSA-full provider; an empty text when any CryptoAPI step fails.
Text CryptoHashHex(const Bytes& data, unsigned algorithm, unsigned length);

// MD5 in lower case unless `keepCase`; with `shortForm` the middle 16 of the
// 32 digits.
Text Md5Hex(const Bytes& data, bool keepCase = false, bool shortForm = false);
Text Md4Hex(const Bytes& data);
Text Md2Hex(const Bytes& data);
Text Sha1Hex(const Bytes& data);

// The zlib/PNG CRC-32 in upper case without leading zeros; an empty text for
// empty data.
Text Crc32Hex(const Bytes& data);

// MD5 of the text's GBK bytes, or of its UTF-8 bytes with `utf8`.
Text Md5OfText(const Text& text, bool utf8 = false, bool keepCase = false, bool shortForm = false);

}  // namespace corvala
