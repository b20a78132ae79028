/*
 * Computes a file's MD5 digest with Windows CNG, reading 64 KiB at a time, and returns it as 32
 * uppercase hex digits, or an empty string on any failure. HashSession releases the file, hash and
 * provider on every return path.
 */
#include "platform/md5.h"

#include <windows.h>
#include <bcrypt.h>

namespace platform {

namespace {

// Closes whatever was opened on the way, however the digest ends.
struct HashSession {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  ~HashSession() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

// NTSTATUS values below zero are errors; zero and positive ones, including informational codes,
// count as success.
bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

std::string Md5OfFile(const Path& path) {
  HashSession session;
  session.file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (session.file == INVALID_HANDLE_VALUE) return {};
  if (!Succeeded(BCryptOpenAlgorithmProvider(&session.algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0))) return {};
  if (!Succeeded(BCryptCreateHash(session.algorithm, &session.hash, nullptr, 0, nullptr, 0, 0))) return {};
  unsigned char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(session.file, buffer, sizeof buffer, &got, nullptr)) return {};
    // A successful read of zero bytes marks the end of the file.
    if (got == 0) break;
    if (!Succeeded(BCryptHashData(session.hash, buffer, got, 0))) return {};
  }
  unsigned char digest[16];
  if (!Succeeded(BCryptFinishHash(session.hash, digest, sizeof digest, 0))) return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char byte : digest) {
    // High nibble first, so byte 0x1F gives "1F".
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

}  // namespace platform
