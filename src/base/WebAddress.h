#pragma once
#include <string>

// What the embedded web view does with the text it is given. It shows local
// HTML files; web addresses are not fetched (no remote content is shown)
// but offered as a link that opens in the user's browser.

// Steering by text: "" stops loading, exactly "r" reloads, anything else
// navigates to that text.
enum class WebViewCommand { Stop, Reload, Navigate };
WebViewCommand WebViewCommandOf(const std::string& text);

enum class WebAddressKind {
  Blank,        // "about:blank"
  LocalFile,    // an absolute path or a "file:" address; target = the path
  WebLink,      // http, https or mailto; target = the address (a bare host gets "http://")
  Unsupported,  // another scheme, or control characters
};

struct WebAddress {
  WebAddressKind kind = WebAddressKind::Blank;
  std::string target;
};

WebAddress ClassifyWebAddress(const std::string& text);

// The page shown for a web address: the address as a link, HTML-escaped.
std::string WebLinkPage(const std::string& url);
