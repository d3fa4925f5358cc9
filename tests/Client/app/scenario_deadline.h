// One deadline for a whole scenario, shared by every process it forks: each
// wait takes what is left of it, so a step that a busy machine slows leaves
// the later steps less time instead of failing on a short budget of its own.
// The deadline starts with each test of the program.
#pragma once

#include <functional>

namespace apptest {

// Milliseconds left of the running test's deadline (0 once it has passed).
int ScenarioTimeLeftMs();
// uitest::PumpUntil until the scenario's deadline.
bool PumpUntil(const std::function<bool()>& done);

} // namespace apptest
