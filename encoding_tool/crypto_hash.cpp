// The system digests through CryptoAPI (advapi32).
#include <windows.h>
#include <wincrypt.h>

#include "encoding_tool/digests.h"
#include "encoding_tool/hex_text.h"

namespace corvala {

namespace {

// Releases what has been taken so far on every path out.
struct HashHandles {
  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  // Releases only handles that are still nonzero, which is why each failure path below zeroes its
  // field before returning.
  ~HashHandles() {
    if (hash) CryptDestroyHash(hash);
    if (provider) CryptReleaseContext(provider, 0);
  }
};

}  // namespace

Text CryptoHashHex(const Bytes& data, unsigned algorithm, unsigned length) {
  HashHandles h;
  // A verify-only context is tried first; when it fails, the default key container is tried.
  if (!CryptAcquireContextA(&h.provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
      !CryptAcquireContextA(&h.provider, nullptr, nullptr, PROV_RSA_FULL, 0)) {
    h.provider = 0;
    return {};
  }
  if (!CryptCreateHash(h.provider, static_cast<ALG_ID>(algorithm), 0, 0, &h.hash)) {
    h.hash = 0;
    return {};
  }
  // Empty data is not fed in, so the digest of empty input is returned.
  if (!data.empty() && !CryptHashData(h.hash, data.data(), static_cast<DWORD>(data.size()), 0)) return {};
  Bytes digest(length);
  DWORD size = length;
  // A reported size other than `length` gives an empty text.
  if (!CryptGetHashParam(h.hash, HP_HASHVAL, digest.data(), &size, 0) || size != length) return {};
  return BytesToHexText(digest);
}

}  // namespace corvala
