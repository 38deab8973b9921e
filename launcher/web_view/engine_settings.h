#pragma once
// The caller's record of the engine's start-up settings and the engine's
// own 1236-byte settings block that FillEngineSettings makes from it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/codepage.h"

namespace corvala::web_view {

struct ProxySettings {
  int32_t type = 0;  // the engine's proxy type code
  Text host;
  int32_t port = 0;
  Text user;
  Text password;
};

enum EngineSettingsMask : uint32_t {
  kEngineSettingsProxy = 1,
  kEngineSettingsCookieFilePath = 2,
};

struct EngineSettings {
  ProxySettings proxy;     // taken when the mask has kEngineSettingsProxy
  Text cookieFilePath;     // taken when the mask has kEngineSettingsCookieFilePath
  uint32_t mask = 0;
};

// The block's layout; offsets in bytes.
constexpr size_t kEngineSettingsBlockSize = 1236;
constexpr size_t kProxyTypeOffset = 0;
constexpr size_t kProxyHostOffset = 4;
constexpr size_t kProxyHostField = 100;
constexpr size_t kProxyPortOffset = 104;
constexpr size_t kProxyUserOffset = 108;
constexpr size_t kProxyUserField = 50;
constexpr size_t kProxyPasswordOffset = 158;
constexpr size_t kProxyPasswordField = 50;
constexpr size_t kCookieFilePathOffset = 208;
constexpr size_t kCookieFilePathField = 1024;
constexpr size_t kSettingsMaskOffset = 1232;

using EngineSettingsBlock = std::array<uint8_t, kEngineSettingsBlockSize>;

// Fills a zeroed block: the proxy's texts as UTF-8 and the cookie file path
// as its GBK bytes, each cut so that its field keeps a terminating zero.
void FillEngineSettings(EngineSettingsBlock& block, const EngineSettings& settings);

}  // namespace corvala::web_view
