// The UI text table: every visible text that is not built into a format
// string, looked up by section and key in the language file
// Language\cn_simple.ini (UTF-16LE). Sections: STRINGS (messages, labels,
// buttons), DIALOGS (captions "IDS_<dialog>_TITLE" and control texts
// "IDS_<dialog>_<control>"), MENUS (keyed by command name), TIPS, and
// Setting (the file's display name "Language" and its "Default" mark).
#pragma once

#include "cstring.h"
#include "window_relations.h"

#include <map>
#include <vector>

class CLanguageTable {
public:
    // Lists the language files of the program folder that carry a display
    // name; the one marked Default becomes the default index.
    void EnumLanguages();
    // Loads the entry whose display name is the configured language, else
    // the first.
    void SelectLanguage();
    void SelectLanguage(const CString& configuredLanguage);
    // Always reads Language\cn_simple.ini: the index does not choose the file.
    // A missing file leaves the table empty.
    void LoadFile(int index);

    // The text with every backslash-n turned into a line feed; empty when
    // there is no entry. Lookups are case-sensitive.
    CString GetString(const char16_t* section, const char16_t* key) const;

    // The caption (also when its text is empty), then the control texts.
    template <class Dialog>
    void LocalizeDialog(Dialog* dialog, int dialogId) const;
    // For each direct child: ids from 5001 get their DIALOGS text when there
    // is one; OK (1) and Cancel (2) always get their STRINGS text.
    template <class Dialog>
    void ApplyDialogTexts(Dialog* dialog, int dialogId) const;

    int GetDefaultIndex() const { return m_defaultIndex; }
    const std::vector<CString>& GetFiles() const { return m_files; }
    const std::vector<CString>& GetDisplayNames() const { return m_displayNames; }

private:
    void ParseLines(const std::u16string& text);

    int m_defaultIndex = 0;
    std::vector<CString> m_files; // "\Language\" + file name
    std::vector<CString> m_displayNames;
    std::map<std::u16string, std::u16string> m_texts; // section + key -> text
};

template <class Dialog>
void CLanguageTable::LocalizeDialog(Dialog* dialog, int dialogId) const
{
    const CString caption = GetString(u"DIALOGS", CString(FormatText(u"IDS_%d_TITLE", dialogId)));
    // Skinned dialogs draw their own caption; plain child pages keep theirs
    // in the window text.
    if constexpr (requires { dialog->SetTitleText(caption); })
        dialog->SetTitleText(caption);
    else
        dialog->SetWindowText(caption.GetString());
    ApplyDialogTexts(dialog, dialogId);
}

template <class Dialog>
void CLanguageTable::ApplyDialogTexts(Dialog* dialog, int dialogId) const
{
    for (auto* child = dialog->GetWindow(GW_CHILD); child; child = child->GetNextWindow(GW_HWNDNEXT)) {
        const auto id = static_cast<unsigned int>(child->GetDlgCtrlID());
        if (id >= 5001) {
            const CString text = GetString(u"DIALOGS", CString(FormatText(u"IDS_%d_%d", dialogId, static_cast<int>(id))));
            if (!text.IsEmpty())
                child->SetWindowText(text.GetString());
        } else if (id == 1) {
            child->SetWindowText(GetString(u"STRINGS", u"IDS_BUTTON_OK").GetString());
        } else if (id == 2) {
            child->SetWindowText(GetString(u"STRINGS", u"IDS_BUTTON_CANCEL").GetString());
        }
    }
}

extern CLanguageTable g_LanguageTable;
