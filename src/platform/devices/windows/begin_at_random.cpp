/*
 * Reads and writes one registry value of the current user directly, with nothing cached between
 * calls.
 */
#include "platform/devices/windows/begin_at_random.hpp"

#include <windows.h>

namespace pluvaro {
namespace {

constexpr wchar_t key[] = L"Software\\Pluvaro";
constexpr wchar_t value[] = L"BeginAtRandom";

}  // namespace

bool beginAtRandom() {
  DWORD stored = 0;
  DWORD size = sizeof stored;
  // The type flag makes a value of another type fail just as a missing one does.
  if (RegGetValueW(HKEY_CURRENT_USER, key, value, RRF_RT_REG_DWORD, nullptr, &stored, &size) !=
      ERROR_SUCCESS) {
    return true;
  }
  return stored != 0;
}

bool storeBeginAtRandom(bool atRandom) {
  const DWORD stored = atRandom ? 1 : 0;
  return RegSetKeyValueW(HKEY_CURRENT_USER, key, value, REG_DWORD, &stored, sizeof stored) ==
         ERROR_SUCCESS;
}

}  // namespace pluvaro
