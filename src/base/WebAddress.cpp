#include "base/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/AsciiCase.h"
#include "base/UrlText.h"

WebViewCommand WebViewCommandOf(const std::string& text) {
  if (text.empty()) return WebViewCommand::Stop;
  if (text == "r") return WebViewCommand::Reload;
  return WebViewCommand::Navigate;
}

WebAddress ClassifyWebAddress(const std::string& text) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (std::any_of(t.begin(), t.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return {WebAddressKind::Unsupported, {}};
  if (t.empty() || EqualsIgnoringAsciiCase(t, "about:blank")) return {WebAddressKind::Blank, {}};
  const std::string scheme = UrlScheme(t);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return {WebAddressKind::WebLink, std::string(t)};
  if (scheme == "file") {
    std::string path;
    if (FileUrlToPath(t, path)) return {WebAddressKind::LocalFile, path};
    return {WebAddressKind::Unsupported, {}};
  }
  // "host:port/..." reads like a scheme but is a bare web address.
  bool hostAndPort = !scheme.empty() && t.size() > scheme.size() + 1 &&
                     std::isdigit(static_cast<unsigned char>(t[scheme.size() + 1]));
  if (!scheme.empty() && !hostAndPort) return {WebAddressKind::Unsupported, {}};
  if (t.front() == '/') return {WebAddressKind::LocalFile, std::string(t)};
  // Anything else is what a browser would take for a host name.
  return {WebAddressKind::WebLink, "http://" + std::string(t)};
}

std::string WebLinkPage(const std::string& url) {
  std::string escaped;
  for (char c : url) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return "<html><body><p><a href=\"" + escaped + "\">" + escaped + "</a></p></body></html>";
}
