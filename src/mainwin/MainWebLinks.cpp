#include "mainwin/MainWebLinks.h"

#include <algorithm>

#include "core/SettingsRecord.h"

bool IsLinkCommand(int id) { return std::find(std::begin(kLinkCommands), std::end(kLinkCommands), id) != std::end(kLinkCommands); }

std::string LinkAddress(const CSettingsRecord& settings, int id) {
  switch (id) {
    case 57670: return settings.m_helpUrl;
    case 32986: return settings.m_websiteUrl;
    case 34013: return settings.m_forumUrl;
    default: break;
  }
  for (int i = 0; i < 6; ++i)
    if (kPartnerCommands[i] == id) return settings.m_partnerUrl[i];
  return {};
}

std::string PartnerCaption(const CSettingsRecord& settings, int index) {
  if (index < 0 || index >= 6) return {};
  if (!settings.m_partnerName[index].empty()) return settings.m_partnerName[index];
  return "Partner " + std::to_string(index + 1);
}

std::string AboutTitle(const std::string& versionText) {
  std::string version = versionText;
  std::replace(version.begin(), version.end(), '_', ' ');
  return "About Orvane  - " + version;
}

std::string AboutPagePath(const std::string& installPath, const std::string& resourceFolder) {
  std::string path = installPath.empty() ? resourceFolder : installPath;
  if (path.empty()) return "About.html";
  if (path.back() != '/' && path.back() != '\\') path += '/';
  return path + "About.html";
}

bool CBannerTimer::Tick(int periodSeconds, bool ready, int64_t nowMs) {
  if (periodSeconds == 0) return false;
  if (clock == 0) clock = nowMs;
  if (!ready || nowMs - clock <= static_cast<int64_t>(periodSeconds) * 1000) return false;
  clock = nowMs;
  return true;
}
