#include "core/ShowLastError.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Prompt.h"

int ShowLastError(Prompt& prompt) { return ShowLastError(prompt, errno); }

std::string SystemErrorText(int errorCode) {
  std::string text = "Unknown error!";
  if (errorCode != 0) {
    char buffer[500];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* message = strerror_r(errorCode, buffer, sizeof buffer);
    if (message && *message) text.assign(message, strnlen(message, sizeof buffer - 1));
  }
  return text;
}

int ShowLastError(Prompt& prompt, int errorCode) {
  prompt.Ask(SystemErrorText(errorCode), "Error", PromptButtons::Ok, PromptIcon::Error);
  return 0;
}
