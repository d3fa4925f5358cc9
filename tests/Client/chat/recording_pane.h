// A chat pane that keeps what was written into it.
#pragma once

#include "chat_pane.h"

#include <vector>

// Stands in for a real chat pane in tests: each call appends its arguments to a public vector, so
// a test can read the output back in call order. lines[i] and modes[i] belong to the same
// AppendHtml call.
class RecordingPane : public IChatPane {
public:
    explicit RecordingPane(int id = kPrivatePaneId) : m_id(id) {}

    void AppendHtml(const CString& html, int mode) override
    {
        lines.push_back(html);
        modes.push_back(mode);
    }
    void WriteHtml(const CString& html) override { writes.push_back(html); }
    void CallScript(const CString& name, const CString& argument) override
    {
        scripts.push_back(name + u"(" + argument + u")");
    }
    int PaneId() const override { return m_id; }

    std::vector<CString> lines;
    std::vector<int> modes;
    std::vector<CString> writes;
    std::vector<CString> scripts;

private:
    int m_id;
};
