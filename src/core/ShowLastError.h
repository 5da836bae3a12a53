#pragma once
#include <string>

class Prompt;

// The system's words for an error code (errno), or "Unknown error!" for 0.
std::string SystemErrorText(int errorCode);

// Shows the system's text for the last error of this thread (errno), or
// "Unknown error!" when there is none, in an error box. Returns 0.
int ShowLastError(Prompt& prompt);
int ShowLastError(Prompt& prompt, int errorCode);
