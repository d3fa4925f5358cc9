/*
 * Keeps the installed services pointer in an atomic, so threads can exchange it without a lock.
 */
#include "ui_services.h"

#include <atomic>

namespace {

std::atomic<IUiServices*> g_services{nullptr};

} // namespace

void SetUiServices(IUiServices* services)
{
    g_services.store(services);
}

IUiServices* GetUiServices()
{
    return g_services.load();
}
