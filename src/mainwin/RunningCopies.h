#pragma once
#include <vector>

#include "platform/ProcessList.h"

// The running copies of this program, in process order (this one among
// them): processes of our own user that run our executable. Another user's
// copy, or some other program that happens to be called "orv", is none.
std::vector<int> RunningCopies(const std::vector<ProcessInfo>& processes, const ProcessInfo& self);
