#include "platform/UrlOpener.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/Prompt.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool HasControlBytes(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

int OpenLocalFile(UrlOpener& opener, const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) return kUrlFileNotFound;
  struct stat st {};
  if (::stat(full.c_str(), &st) != 0) return kUrlFileNotFound;
  return opener.OpenFile(full.string()) ? kUrlOpened : kUrlNoAssociation;
}

// Mail programs take "attach=FILE" from a mailto address and attach that
// local file: an address from outside could send the user's files away.
bool MailtoAttachesFiles(std::string_view address) {
  size_t query = address.find('?');
  if (query == std::string_view::npos) return false;
  std::string keys;  // the query decoded and lower-cased
  for (size_t i = query; i < address.size(); ++i) {
    char c = address[i];
    int hi = c == '%' && i + 2 < address.size() ? HexValue(address[i + 1]) : -1;
    int lo = hi >= 0 ? HexValue(address[i + 2]) : -1;
    if (lo >= 0) {
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    keys += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (size_t at = keys.find("attach"); at != std::string::npos; at = keys.find("attach", at + 1)) {
    size_t before = at;
    while (before > 0 && (keys[before - 1] == ' ' || keys[before - 1] == '\t')) --before;
    if (before == 0 || keys[before - 1] == '?' || keys[before - 1] == '&') return true;
  }
  return false;
}

}  // namespace

int OpenUrl(UrlOpener& opener, const std::string& address, UrlSource source) {
  std::string_view text = Trim(address);
  if (text.empty() || HasControlBytes(text)) return kUrlNoAssociation;
  std::string scheme = UrlScheme(text);
  if (scheme == "mailto" && source == UrlSource::Outside && MailtoAttachesFiles(text)) return kUrlNoAssociation;
  if (scheme == "http" || scheme == "https" || scheme == "mailto")
    return opener.OpenAddress(std::string(text)) ? kUrlOpened : kUrlNoAssociation;
  if (source != UrlSource::OwnSettings) return kUrlNoAssociation;
  if (scheme.empty()) return OpenLocalFile(opener, std::string(text));
  std::string path;
  if (scheme == "file" && FileUrlToPath(text, path)) return OpenLocalFile(opener, path);
  return kUrlNoAssociation;
}

std::string UrlOpenErrorText(int code) {
  struct Entry {
    int code;
    const char* text;
  };
  static constexpr Entry kTexts[] = {
      {0, "The operating system is out\nof memory or resources."},
      {2, "The specified file was not found."},
      {3, "The specified path was not found."},
      {5, "The operating system denied\naccess to the specified file."},
      {8, "There was not enough memory to complete the operation."},
      {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
      {26, "A sharing violation occurred. "},
      {27, "The filename association is\nincomplete or invalid."},
      {28, "The DDE transaction could not\nbe completed because the request timed out."},
      {29, "The DDE transaction failed."},
      {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
      {31, "There is no application associated\nwith the given filename extension."},
      {32, "The specified dynamic-link library was not found."},
  };
  for (const Entry& e : kTexts)
    if (e.code == code) return e.text;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Unknown Error (%d) occurred.", code);
  return buf;
}

void ReportUrlOpenFailure(Prompt& prompt, int code) {
  prompt.Message("Unable to open hyperlink:\n\n" + UrlOpenErrorText(code), "orv", PromptIcon::Warning);
}
