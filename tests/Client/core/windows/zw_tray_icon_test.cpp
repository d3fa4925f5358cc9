// The tray icon: its tool-tip in the notification area, hiding and showing,
// the two menus localised from the text table and posting their commands to
// the owner, and its position where no tray tells it.
#include "tray_fixture.h"

namespace {

constexpr UINT WM_TRAY_CALLBACK = WM_USER + 100;

// Icons are looked up by owner window and icon id; the 1 matches the id the tests pass to AddIcon.
// If none is found the expectation fails, but the state is still returned and the test goes on.
NotifyIconState State(CWnd& owner)
{
    NotifyIconState s;
    EXPECT_TRUE(GetNotifyIconState(owner.m_hWnd, 1, &s));
    return s;
}

// ids and texts run in parallel and leave out separators, so index i in both is the same real
// item.
struct MenuSeen {
    std::vector<UINT> ids;
    std::vector<CString> texts;
    UINT defaultId = 0;
};

// Copies out everything the tests compare, so that nothing of the menu itself is needed once the
// popup runner has returned.
MenuSeen Read(HMENU menu)
{
    MenuSeen seen;
    CMenu* m = CMenu::FromHandle(menu);
    for (UINT i = 0; i < m->GetMenuItemCount(); ++i) {
        UINT id = m->GetMenuItemID(static_cast<int>(i));
        if (id == 0)
            continue; // a separator
        CString text;
        m->GetMenuString(i, text, MF_BYPOSITION);
        seen.ids.push_back(id);
        seen.texts.push_back(text);
    }
    seen.defaultId = m->GetDefaultItem(0);
    return seen;
}

} // namespace

TEST_F(TrayTest, TipTextInTheNotificationArea)
{
    CZWTrayIcon& tray = m_main->tray;
    // Before any status is set, the tip is the frame name directly followed by the login text.
    // SetTipText later puts a space after the name and adds a version line.
    EXPECT_EQ(tray.m_strTip, u"星光" + Text(u"STRINGS", u"IDS_LOGIN_TRYING"));
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    ASSERT_TRUE(tray.AddIcon(m_main.get(), WM_TRAY_CALLBACK, icon, 1));
    NotifyIconState s = State(*m_main);
    EXPECT_EQ(CString(s.tip), tray.m_strTip);
    EXPECT_EQ(s.callbackMessage, WM_TRAY_CALLBACK);
    EXPECT_EQ(s.icon, icon);

    tray.SetTipText(u"在线");
    const CString full = u"星光 在线\r\n" + Text(u"STRINGS", u"IDS_VERSION") + GetVersionText();
    EXPECT_EQ(tray.m_strTip, full);
    EXPECT_EQ(CString(State(*m_main).tip), full);

    tray.SetTipText(CString(u'长', 80));
    EXPECT_EQ(State(*m_main).tip.size(), 63u) << "cut to the tray's 63 characters";
    // The object keeps the full text; only the copy in the notification area is cut.
    EXPECT_GT(tray.m_strTip.GetLength(), 63);

    HICON other = LoadIconW(nullptr, MAKEINTRESOURCEW(128));
    tray.SetIcon(other);
    EXPECT_EQ(State(*m_main).icon, other);
    EXPECT_EQ(CString(State(*m_main).tip).GetLength(), 63) << "the tip stays";

    // Hiding takes the icon out of the notification area altogether and sets both the member and
    // the global flag. ShowIcon gets no arguments, so the icon and callback message it restores
    // must come from what the object kept.
    tray.HideIcon();
    NotifyIconState gone;
    EXPECT_FALSE(GetNotifyIconState(m_main->m_hWnd, 1, &gone));
    EXPECT_TRUE(tray.m_bHidden);
    EXPECT_TRUE(g_bTrayIconHidden);
    tray.HideIcon(); // already hidden: nothing
    EXPECT_TRUE(tray.m_bHidden);
    tray.ShowIcon();
    EXPECT_FALSE(tray.m_bHidden);
    EXPECT_EQ(State(*m_main).icon, other);
    EXPECT_EQ(State(*m_main).callbackMessage, WM_TRAY_CALLBACK);
    tray.ShowIcon(); // already shown: nothing
    EXPECT_FALSE(g_bTrayIconHidden);

    tray.RemoveIcon();
    EXPECT_FALSE(GetNotifyIconState(m_main->m_hWnd, 1, &gone));
    DestroyIcon(icon);
    DestroyIcon(other);
}

TEST_F(TrayTest, MenusAreLocalisedAndPostTheirCommandsToTheOwner)
{
    CZWTrayIcon& tray = m_main->tray;
    tray.AddIcon(m_main.get(), WM_TRAY_CALLBACK, nullptr, 1);
    struct Item {
        UINT id;
        const char16_t* key;
    };
    const Item trayItems[] = {{ID_MAIN_FRAME, u"ID_MAIN_FRAME"},    {ID_MAIN_COMMEND, u"ID_MAIN_COMMEND"},
                              {ID_MAIN_SETTING, u"ID_MAIN_SETTING"}, {ID_MAIN_SKIN_COLOR, u"ID_MAIN_SKIN_COLOR"},
                              {ID_MAIN_UPDATE, u"ID_MAIN_UPDATE"},   {ID_MAIN_ABOUT, u"ID_MAIN_ABOUT"},
                              {ID_MAIN_QUIT, u"ID_MAIN_QUIT"}};
    const Item mainItems[] = {{ID_MAIN_SETTING, u"ID_MAIN_SETTING"}, {ID_MAIN_SKIN_COLOR, u"ID_MAIN_SKIN_COLOR"},
                              {ID_MAIN_UPDATE, u"ID_MAIN_UPDATE"},   {ID_MAIN_ABOUT, u"ID_MAIN_ABOUT"},
                              {ID_MAIN_QUIT, u"ID_MAIN_QUIT"}};
    struct Menu {
        bool trayMenu;
        const Item* items;
        size_t count;
    };
    for (const Menu& menu : {Menu{true, trayItems, std::size(trayItems)}, Menu{false, mainItems, std::size(mainItems)}}) {
        // Each item of each menu is picked once, 7 + 5 = 12 rounds. The runner stands in for the
        // user: it gets the menu handle, and the id it returns counts as the choice.
        for (size_t pick = 0; pick < menu.count; ++pick) {
            // Fresh in each round, so a runner that was not called leaves it empty and the size
            // check below fails.
            MenuSeen seen;
            SetPopupMenuRunner([&](HMENU h, POINT) {
                seen = Read(h);
                return menu.items[pick].id;
            });
            // Drops the messages of the previous round, whose WM_COMMAND would otherwise end the
            // wait below at once.
            m_main->received.clear();
            if (menu.trayMenu)
                tray.ShowTrayMenu();
            else
                tray.ShowMainMenu(POINT{50, 60});
            ASSERT_EQ(seen.ids.size(), menu.count);
            for (size_t i = 0; i < menu.count; ++i) {
                EXPECT_EQ(seen.ids[i], menu.items[i].id);
                EXPECT_EQ(seen.texts[i], Text(u"MENUS", menu.items[i].key));
                EXPECT_FALSE(seen.texts[i].IsEmpty());
            }
            // The tray menu has a default item and the main menu has none, which GetDefaultItem
            // reports as -1, here converted to UINT.
            EXPECT_EQ(seen.defaultId, menu.trayMenu ? ID_MAIN_FRAME : static_cast<UINT>(-1));
            ASSERT_TRUE(uitest::PumpUntil([&] {
                for (auto& r : m_main->received)
                    if (r.message == WM_COMMAND)
                        return true;
                return false;
            }));
            // The wait above succeeded, so a WM_COMMAND is in the list and the iterator can be
            // dereferenced.
            auto command = std::find_if(m_main->received.begin(), m_main->received.end(),
                                        [](auto& r) { return r.message == WM_COMMAND; });
            EXPECT_EQ(LOWORD(command->wParam), menu.items[pick].id);
            bool nulled = std::any_of(m_main->received.begin(), m_main->received.end(),
                                      [](auto& r) { return r.message == WM_NULL; });
            EXPECT_EQ(nulled, menu.trayMenu) << "the tray menu posts WM_NULL after it";
        }
    }

    // A disabled owner (a modal dialog is up) gets no tray menu.
    bool shown = false;
    // The comma expression notes the call and then returns 0, the id for no choice.
    SetPopupMenuRunner([&](HMENU, POINT) { return shown = true, 0u; });
    m_main->EnableWindow(FALSE);
    tray.ShowTrayMenu();
    EXPECT_FALSE(shown);
    m_main->EnableWindow(TRUE);
}

TEST_F(TrayTest, LocalisingKeepsAndRemovesItemsByMenu)
{
    auto build = [] {
        auto* menu = new CMenu;
        menu->CreatePopupMenu();
        // Each item's text is its own id in digits, so an item that was not localised is easy to
        // tell. Counting places from 0, the tray menu loses just place 1 (32826), while the other
        // menu loses places 1 to 5.
        const UINT ids[] = {ID_MAIN_FRAME, 32826, 32824, 32944, 40001, 32945, ID_MAIN_QUIT};
        for (UINT id : ids)
            menu->AppendMenu(MF_STRING, id, CString(FormatText(u"%u", id)));
        return menu;
    };
    struct Case {
        BOOL trayMenu;
        std::vector<UINT> left;
        const char16_t* frameText; // the text of ID_MAIN_FRAME
    };
    const Case cases[] = {
        {TRUE, {ID_MAIN_FRAME, 32824, 32944, 40001, 32945, ID_MAIN_QUIT}, nullptr},
        {FALSE, {ID_MAIN_FRAME, ID_MAIN_QUIT}, u"32821"}, // place 4 (40001) goes too; the frame item keeps its text
    };
    for (const Case& c : cases) {
        // build returns a raw pointer from new, so the round takes ownership of it here.
        std::unique_ptr<CMenu> menu(build());
        CZWTrayIcon::LocalizeMenu(menu.get(), c.trayMenu);
        MenuSeen seen = Read(*menu);
        EXPECT_EQ(seen.ids, c.left) << c.trayMenu;
        EXPECT_EQ(seen.texts[0], c.frameText ? CString(c.frameText) : Text(u"MENUS", u"ID_MAIN_FRAME"));
        EXPECT_EQ(seen.texts.back(), Text(u"MENUS", u"ID_MAIN_QUIT"));
    }
}

TEST_F(TrayTest, IconPositionWithoutATray)
{
    m_main->tray.AddIcon(m_main.get(), WM_TRAY_CALLBACK, nullptr, 1);
    if (IsNotifyAreaAvailable())
        GTEST_SKIP() << "a desktop tray tells the position itself";
    POINT p{};
    EXPECT_TRUE(m_main->tray.GetIconPos(&p));
    // Without a tray, a fixed place near the bottom right corner of the screen is reported: at
    // 1024 x 768 that is (984, 748).
    EXPECT_EQ(p.x, GetSystemMetrics(SM_CXSCREEN) - 40);
    EXPECT_EQ(p.y, GetSystemMetrics(SM_CYSCREEN) - 20);
}
