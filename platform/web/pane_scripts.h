// The scripts a pane's page runs (internal to platform/web): the helper that
// carries out pane steps, the window.external shim, and a batch of steps as
// one call of the helper.
#pragma once

#include "pane_step.h"

#include <string>
#include <vector>

namespace web {

// Installed at document creation, in the page's own world.
std::u16string PaneHelperScript();
// The shim that puts the pane's names on window.external for the document
// at documentUrl only (it needs the web channel client library first).
std::u16string ExternalShimScript(const std::u16string& documentUrl, const std::vector<std::u16string>& names);
// One call of the helper; it answers an array with 1 for each step that
// emptied the body, 0 otherwise.
std::u16string StepsScript(const std::vector<PaneStep>& steps);
// The names window.external carries.
const std::vector<std::u16string>& ExternalNames();

} // namespace web
