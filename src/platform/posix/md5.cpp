/*
 * Reads the whole file and returns its MD5 digest through OpenSSL as uppercase hexadecimal, or an
 * empty string when the file is missing, a folder or unreadable.
 */
#include "platform/md5.h"

#include <openssl/evp.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

std::string Md5OfFile(const Path& path) {
  std::string bytes;
  if (!FileExists(path) || IsDirectory(path) || !ReadWholeFile(path, bytes)) return "";
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits per byte, so MD5's 16 bytes give 32 characters.
    std::snprintf(pair, sizeof pair, "%02X", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace platform
