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
// The page control of whole pages, for the main frame: new
// ActiveXObject("Skelder.ExeClient") and <object> elements of its class id
// yield an object whose five operations go over the web channel to
// "ExeClient" with the document's secret, held until the secret comes. The
// web channel client library is wrapped inside, so the page's own names
// stay untouched.
std::u16string PageControlScript(const std::u16string& channelLibrary);
// Hands the document its secret; only the first one counts.
std::u16string PageControlKeyScript(const std::u16string& secret);
// The names window.external carries.
const std::vector<std::u16string>& ExternalNames();

} // namespace web
