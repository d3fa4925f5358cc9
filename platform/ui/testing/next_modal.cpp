#include "next_modal.h"

#include "ui_testing.h"

#include <vector>

namespace uitest::detail {
namespace {

struct Pending {
    int id;
    std::function<bool(CDialog&)> matches;
    std::function<void(CDialog&)> run;
};
std::vector<Pending> g_pending;
int g_nextId = 0;

// The first waiting act for the dialog leaves the list, then runs: a dialog
// it opens itself finds the acts still waiting.
void OnModalShown(CDialog& dialog)
{
    for (const Pending& p : g_pending) {
        if (!p.matches(dialog))
            continue;
        std::function<void(CDialog&)> run = p.run;
        RemoveModalAct(p.id);
        Pump();
        run(dialog);
        return;
    }
}

} // namespace

int AddModalAct(std::function<bool(CDialog&)> matches, std::function<void(CDialog&)> run)
{
    if (g_pending.empty())
        SetModalDialogHook(&OnModalShown);
    g_pending.push_back({++g_nextId, std::move(matches), std::move(run)});
    return g_nextId;
}

void RemoveModalAct(int id)
{
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it)
        if (it->id == id) {
            g_pending.erase(it);
            break;
        }
    if (g_pending.empty())
        SetModalDialogHook(nullptr);
}

} // namespace uitest::detail
