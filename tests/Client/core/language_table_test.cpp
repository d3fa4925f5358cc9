/*
 * Checks the table of interface texts that is read from UTF-16 ini files in the Language folder.
 * The fixture writes cn_simple.ini and loads it, and lookups then go by section and key.
 * Localizing a dialog builds keys from the dialog number and the control id, and walks the
 * controls through GetWindow and GetNextWindow. The fake classes offer just those window calls, so
 * the dialog tests need no real windows.
 */
#include "language_table.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The child-window calls the text table makes on a dialog, in MFC's shape.
class FakeControl {
public:
    FakeControl(int id, const char16_t* text) : m_id(id), m_text(text) {}
    int GetDlgCtrlID() const { return m_id; }
    void SetWindowText(const char16_t* text) { m_text = text; }
    // Only the step to the next sibling is answered. The null after the last control ends the
    // walk.
    FakeControl* GetNextWindow(unsigned int relation) const { return relation == GW_HWNDNEXT ? m_next : nullptr; }

    const CString& text() const { return m_text; }
    // Does not own the next control; the page's vector owns them all.
    FakeControl* m_next = nullptr;

private:
    int m_id;
    CString m_text;
};

class FakeChildPage {
public:
    // The returned pointer stays valid while more controls are added, because the vector holds
    // pointers and growing it does not move the controls themselves.
    FakeControl* AddControl(int id, const char16_t* text)
    {
        m_controls.push_back(std::make_unique<FakeControl>(id, text));
        // Links the former last control to the new one, so the walk follows the order of adding.
        if (m_controls.size() > 1)
            m_controls[m_controls.size() - 2]->m_next = m_controls.back().get();
        return m_controls.back().get();
    }
    FakeControl* GetWindow(unsigned int relation) const
    {
        // Gives the first control, or null for a page without any.
        return relation == GW_CHILD && !m_controls.empty() ? m_controls.front().get() : nullptr;
    }
    void SetWindowText(const char16_t* text) { windowText = text; }

    CString windowText = u"template caption";

private:
    std::vector<std::unique_ptr<FakeControl>> m_controls;
};

// A skinned dialog draws its caption from its title text.
class FakeSkinnedDialog : public FakeChildPage {
public:
    // For a dialog with this method the caption is expected here, and windowText keeps its
    // template value.
    void SetTitleText(const CString& text) { titleText = text; }
    CString titleText = u"template title";
};

std::u16string StandardFile()
{
    // The doubled backslash puts a backslash and the letter n into the file, not a line break.
    // IDS_114_6000 is present with an empty text, which differs from a key that is absent.
    return u"[Setting]\nLanguage=简体中文\nDefault=1\n"
           u"[STRINGS]\nIDS_BUTTON_OK=确定\nIDS_TWO_LINES=第一行\\n第二行\n"
           u"[DIALOGS]\nIDS_114_TITLE=关于\nIDS_114_5002=技术支持\nIDS_114_6000=\n";
}

class LanguageTableTest : public ::testing::Test {
protected:
    // Each call overwrites the same file and loads it into the same table, so a test can load
    // several texts in turn. The mark is the byte order mark at the start of the file.
    void Load(const std::u16string& text, bool mark = true)
    {
        m_program.writeUtf16("Language/cn_simple.ini", text, mark);
        m_table.LoadFile(0);
    }
    ProgramFolder m_program;
    CLanguageTable m_table;
};

} // namespace

TEST_F(LanguageTableTest, LinesAreReadAsEntriesSectionsOrNothing)
{
    // STRINGS is opened twice, and the second time adds to the same section, so the last IDS_EQ
    // wins. That line ends in a carriage return and line feed, and neither may end up in the text.
    Load(u"[STRINGS]\n"
         u"IDS_EQ = a=b = c \n"
         u"=IDS_NO\n"
         u"k=v\n"
         u"long=\n"
         u"   [TIPS]   \n"
         u"IDS_TIP=提示\n"
         u"; a comment line\n"
         u"[[MENUS]]\n"
         u"ID_MAIN_QUIT=退出\n"
         u"[STRINGS]\n"
         u"IDS_EQ=replaced\r\n");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"STRINGS", u"IDS_EQ", u"replaced"},  // a later entry replaces an earlier one
        {u"STRINGS", u"", u""},                // "=IDS_NO" is no entry
        {u"STRINGS", u"k", u""},               // three characters: ignored
        {u"STRINGS", u"long", u""},
        {u"TIPS", u"IDS_TIP", u"提示"},         // spaces around the header
        {u"MENUS", u"ID_MAIN_QUIT", u"退出"},   // brackets stripped however many
        {u"strings", u"IDS_EQ", u""},          // case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_table.GetString(c.section, c.key), CString(c.text)) << WideToUtf8(c.key);

    // The first equals sign splits the line, so the later ones belong to the text. Spaces at both
    // ends of key and text go, those inside stay: the result is "a=b = c".
    Load(u"[SEC]\nIDS_EQ = a=b = c \n[S]\nIDS_SHORT_HEADER=x\n");
    EXPECT_EQ(m_table.GetString(u"SEC", u"IDS_EQ"), CString(u"a=b = c"));
    // "[S]" is too short to open a section.
    EXPECT_EQ(m_table.GetString(u"SEC", u"IDS_SHORT_HEADER"), CString(u"x"));
}

TEST_F(LanguageTableTest, AMarkBeforeTheFirstHeaderKeepsTheFirstSection)
{
    // If the mark stayed attached to the first line, that line would not begin with a bracket and
    // the entries of Setting would have no section.
    Load(StandardFile(), true);
    EXPECT_EQ(m_table.GetString(u"Setting", u"Language"), CString(u"简体中文"));
    Load(StandardFile(), false);
    EXPECT_EQ(m_table.GetString(u"Setting", u"Language"), CString(u"简体中文"));
}

TEST_F(LanguageTableTest, LineBreaksAreExpandedOnLookup)
{
    Load(StandardFile());
    // The file holds a backslash and an n; the lookup returns one real line break in their place.
    EXPECT_EQ(m_table.GetString(u"STRINGS", u"IDS_TWO_LINES"), CString(u"第一行\n第二行"));
    EXPECT_EQ(m_table.GetString(u"STRINGS", u"IDS_MISSING"), CString());
}

TEST_F(LanguageTableTest, AMissingFileLeavesTheTableEmpty)
{
    // Loaded first so that there are entries which the failed load has to remove.
    Load(StandardFile());
    DeleteTree(m_program.folder().wide() + u"Language");
    m_table.LoadFile(0);
    EXPECT_EQ(m_table.GetString(u"STRINGS", u"IDS_BUTTON_OK"), CString());
}

TEST_F(LanguageTableTest, LanguagesAreListedByDisplayNameAndTheDefaultMarked)
{
    // Of the four files two are listed. b_unnamed.ini gives no display name and notes.txt is not
    // an ini file.
    m_program.writeUtf16("Language/a_english.ini", u"[Setting]\nLanguage=English\n");
    m_program.writeUtf16("Language/b_unnamed.ini", u"[STRINGS]\nIDS_BUTTON_OK=OK\n");
    m_program.writeUtf16("Language/cn_simple.ini", StandardFile());
    m_program.write("Language/notes.txt", "not a language");
    m_table.EnumLanguages();
    ASSERT_EQ(m_table.GetDisplayNames(), (std::vector<CString>{u"English", u"简体中文"}));
    // Names and files share their index: 1 is the Chinese entry in both. Default=1 in that same
    // file makes 1 the default index too.
    EXPECT_EQ(m_table.GetFiles()[1], CString(u"\\Language\\cn_simple.ini"));
    EXPECT_EQ(m_table.GetDefaultIndex(), 1);

    // Whichever name is chosen, the one language file is what loads.
    m_table.SelectLanguage(u"English");
    EXPECT_EQ(m_table.GetString(u"STRINGS", u"IDS_BUTTON_OK"), CString(u"确定"));
    m_table.SelectLanguage(u"no such language");
    EXPECT_EQ(m_table.GetString(u"STRINGS", u"IDS_BUTTON_OK"), CString(u"确定"));
}

TEST_F(LanguageTableTest, DialogsGetTheirCaptionAndControlTexts)
{
    Load(StandardFile());
    FakeSkinnedDialog dialog;
    // Id 1 takes its text from IDS_BUTTON_OK in STRINGS, not from a key with the dialog number.
    FakeControl* ok = dialog.AddControl(1, u"OK");
    FakeControl* cancel = dialog.AddControl(2, u"Cancel");
    FakeControl* known = dialog.AddControl(5002, u"template 5002");
    // Its entry exists but is empty, which counts as no entry: the template text stays.
    FakeControl* emptyEntry = dialog.AddControl(6000, u"template 6000");
    FakeControl* missing = dialog.AddControl(5003, u"template 5003");
    FakeControl* low = dialog.AddControl(1011, u"template 1011");
    FakeControl* negative = dialog.AddControl(-1, u"static");

    // The number 114 goes into the keys: IDS_114_TITLE for the caption and IDS_114_5002 for
    // control 5002.
    m_table.LocalizeDialog(&dialog, 114);
    EXPECT_EQ(dialog.titleText, CString(u"关于"));
    EXPECT_EQ(dialog.windowText, CString(u"template caption"));
    EXPECT_EQ(ok->text(), CString(u"确定"));
    EXPECT_EQ(cancel->text(), CString()); // no entry: an empty Cancel button
    EXPECT_EQ(known->text(), CString(u"技术支持"));
    EXPECT_EQ(emptyEntry->text(), CString(u"template 6000"));
    EXPECT_EQ(missing->text(), CString(u"template 5003"));
    EXPECT_EQ(low->text(), CString(u"template 1011"));
    // -1 compares as a very large id: looked up, no entry, kept.
    EXPECT_EQ(negative->text(), CString(u"static"));

    // A caption without an entry is set empty.
    m_table.LocalizeDialog(&dialog, 115);
    // The caption set for 114 is wiped, while a control without an entry, such as 5003, keeps its
    // text.
    EXPECT_EQ(dialog.titleText, CString());
}

TEST_F(LanguageTableTest, PlainChildPagesTakeTheCaptionAsWindowText)
{
    Load(StandardFile());
    FakeChildPage page;
    FakeControl* text = page.AddControl(5002, u"template");
    // This page has no SetTitleText, so the caption has to go to SetWindowText.
    m_table.LocalizeDialog(&page, 114);
    EXPECT_EQ(page.windowText, CString(u"关于"));
    EXPECT_EQ(text->text(), CString(u"技术支持"));

    FakeChildPage empty;
    m_table.ApplyDialogTexts(&empty, 114); // no children: nothing to do
}
