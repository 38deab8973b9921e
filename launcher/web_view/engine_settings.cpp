/*
 * Writes an EngineSettings record into the engine's zeroed settings block. The mask is always
 * written, the proxy fields only under their mask bit, and the cookie path only under its bit and
 * when it is not empty. Integers are stored little-endian, byte by byte.
 */
#include "launcher/web_view/engine_settings.h"

#include <cstring>

#include "launcher/web_view/text_conversions.h"

namespace corvala::web_view {
namespace {

void PutInt(EngineSettingsBlock& block, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies at most field - 1 bytes, so the zeroed field keeps its terminator.
void PutText(EngineSettingsBlock& block, size_t offset, size_t field, const Text& bytes) {
  // With the 50-byte user field, a 60-byte or a 50-byte name copies 49 bytes, leaving byte 49 as
  // the zero, and a 10-byte name copies all 10.
  size_t n = bytes.size() < field ? bytes.size() : field - 1;
  if (n) std::memcpy(block.data() + offset, bytes.data(), n);
}

}  // namespace

void FillEngineSettings(EngineSettingsBlock& block, const EngineSettings& settings) {
  PutInt(block, kSettingsMaskOffset, settings.mask);
  if (settings.mask & kEngineSettingsProxy) {
    const ProxySettings& proxy = settings.proxy;
    PutInt(block, kProxyTypeOffset, static_cast<uint32_t>(proxy.type));
    // Empty texts are skipped, and their fields stay all zero.
    if (!proxy.host.empty()) PutText(block, kProxyHostOffset, kProxyHostField, GbkToUtf8(proxy.host));
    PutInt(block, kProxyPortOffset, static_cast<uint32_t>(proxy.port));
    if (!proxy.user.empty()) PutText(block, kProxyUserOffset, kProxyUserField, GbkToUtf8(proxy.user));
    if (!proxy.password.empty())
      PutText(block, kProxyPasswordOffset, kProxyPasswordField, GbkToUtf8(proxy.password));
  }
  // Unlike the proxy texts, the path is copied without GbkToUtf8, as its GBK bytes.
  if ((settings.mask & kEngineSettingsCookieFilePath) && !settings.cookieFilePath.empty())
    PutText(block, kCookieFilePathOffset, kCookieFilePathField, settings.cookieFilePath);
}

}  // namespace corvala::web_view
