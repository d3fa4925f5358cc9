#include "engine_module.h"

#include "module_entry.h"
#include "paths.h"
#include "textconv.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's own set-up of the context shared with web views, which the toolkit
// makes at its start when asked to (QtGui exports it).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace web {

namespace {

const EngineEntry* Load()
{
    // The engine asks for the shared GL context as it loads, and for its
    // format even when it draws in software (as it does here); one that is
    // never created answers without starting GL.
    if (QCoreApplication::instance() && !QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(QCoreApplication::instance()));
    // Without it no page shows.
    using Entry = const EngineEntry* (*)();
    auto entry = reinterpret_cast<Entry>(LoadModuleEntry("libplatform_web_engine.so", "OstrelWebEngineEntry", "the web engine module"));
    return entry ? entry() : nullptr;
}

} // namespace

const EngineEntry* Engine()
{
    static const EngineEntry* entry = Load();
    return entry;
}

std::string ProgramFolderPath()
{
    std::string folder = WideToUtf8(GetAppPath().str());
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace web
