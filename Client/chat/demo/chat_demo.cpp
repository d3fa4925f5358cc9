// Shows the chat view's two documents in real HTML panes, filled by the line
// builders with every kind of line: say lines of each speaker and addressee,
// automatic replies, notices of every kind, temporary and timed notices,
// horns and arrivals. The emoticons, colour bars and badges are the program
// folder's own.
// Last, a chat bar of the big-screen rooms in a window of its own.
// chat_demo [--shot folder]   (chat_say.png, chat_notices.png, chat_more.png, chat_bar.png)
#include "chat_bar.h"
#include "chat_msg_record.h"
#include "chat_records.h"
#include "chat_documents.h"
#include "chat_html_pane.h"
#include "chat_line_state.h"
#include "chat_profile.h"
#include "cwinapp.h"
#include "dialog_popup.h"
#include "dialog_template.h"
#include "enter_line_builder.h"
#include "fake_chat_context.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "paths.h"
#include "recording_host.h"
#include "say_line_builder.h"
#include "skin_manager.h"
#include "temp_notice_builder.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_engine_setup.h"
#include "web_site.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int IDD_CHAT_DEMO = 9210;
constexpr UINT IDC_PUBLIC = 2105, IDC_PRIVATE = 2107;

// Ids shared by the user table, the say lines, the notices and the chat bar. The signatures in
// MoreLines repeat them as plain text: (400) is kOwner, (410) is kHiddenSys and (500) is kManager,
// so a changed value has to be changed there too.
enum User : DWORD {
    kViewer = 100,
    kVip = 200,
    kPlain = 300,
    kOwner = 400,
    kHiddenSys = 410,
    kManager = 500,
    kStar = 600,
};

// Program data as the client has it: the program folder, its emoticons,
// colour bars and word filter.
class ProgramSettings : public FakeChatSettings {
public:
    CString AppPath() const override { return GetAppPath(); }
    CString FacePath(const CString& code) const override { return g_GlobalData.GetFacePath(code); }
    // Both lists are handed out by reference to the global vectors, so they show whatever main has
    // loaded by the time a builder reads them.
    const std::vector<CString>& ColorBarItems() const override { return g_GlobalData.ColorBarItems; }
    const std::vector<CString>& WordFilter() const override { return g_GlobalData.WordFilter; }
};

// The face name is copied without its terminator; the zeroed struct supplies it. The name may
// therefore have at most 31 characters, as the field holds 32.
LOGFONTW Font(const char16_t* face, int height, int weight = 400, bool italic = false, bool underline = false)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    std::memcpy(font.lfFaceName, face, std::char_traits<char16_t>::length(face) * sizeof(char16_t));
    return font;
}

// Builds the record an arrival line is made from. At most 31 characters of the name are copied, so
// the last place of the zeroed field stays the terminator.
RoomUserRecord Arrival(const char16_t* name, LONG id, DWORD role)
{
    RoomUserRecord user = {};
    user.userId = id;
    user.roleWord = role;
    for (int i = 0; name[i] && i < 31; ++i)
        user.name[i] = name[i];
    return user;
}

class ChatDemoDialog : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    ChatDemoDialog() : CDialogPopup(kTemplate) { SetTitleText(u"音乐之声 (10001) - 聊天"); }

    CHtmlDisplayWnd m_public;
    CHtmlDisplayWnd m_private;

protected:
    BOOL OnInitDialog() override
    {
        CDialogPopup::OnInitDialog();
        SetCloseTipText(u"关闭");
        RECT body;
        GetInnerArea(&body);
        // The public pane gets 11/20 of the height. With a body from 0 to 600 the split is at 330:
        // the upper pane ends at 326 and the lower one starts at 334, which leaves an 8 pixel gap.
        const int split = body.top + (body.bottom - body.top) * 11 / 20;
        m_public.Create(WS_CHILD | WS_VISIBLE, CRect(body.left, body.top, body.right, split - 4), this, IDC_PUBLIC);
        m_private.Create(WS_CHILD | WS_VISIBLE, CRect(body.left, split + 4, body.right, body.bottom), this, IDC_PRIVATE);
        for (CHtmlDisplayWnd* pane : {&m_public, &m_private})
            pane->m_nSizeLimit = 1000000; // the demo keeps every line
        // Each pane is given its own document first; the lines the builders write later go into
        // that page.
        m_public.AppendHtml(PublicChatDocument().GetString(), 1);
        m_private.AppendHtml(PrivateChatDocument().GetString(), 1);
        return TRUE;
    }
    // The dialog draws the one-pixel frames of the panes itself. Each frame lies just outside its
    // pane's rectangle, because the child window would cover a line drawn inside it.
    void OnPaintBackground(CDC* dc) override
    {
        CDialogPopup::OnPaintBackground(dc);
        for (CWnd* w : {static_cast<CWnd*>(&m_public), static_cast<CWnd*>(&m_private)}) {
            // The background may be painted before OnInitDialog has created the panes, and there
            // is no rectangle to frame until then.
            if (!w->GetSafeHwnd())
                continue;
            CRect r;
            w->GetWindowRect(&r);
            // GetWindowRect answers in screen coordinates, while the dialog draws in its own
            // client coordinates.
            ScreenToClient(&r);
            r.InflateRect(1, 1);
            dc->Draw3dRect(&r, g_SkinManager.PaleLineColor, g_SkinManager.PaleLineColor);
        }
    }
};

const DialogResource ChatDemoDialog::kTemplate({IDD_CHAT_DEMO, 820, 700, WS_POPUP, u"聊天", {}});

// The room, its people and the builders, written into the two panes.
struct Scenes {
    // The parameter hides the member of the same name, so the picture's address is moved from the
    // parameter into the member. The body then sets up the fake room that the builders were given.
    Scenes(ChatDemoDialog& dialog, std::string eventPicture)
        : eventPicture(std::move(eventPicture)),
          publicPane(dialog.m_public, kPublicPaneId),
          privatePane(dialog.m_private, kPrivatePaneId),
          say(ChatViewProfile(), chat.context),
          notices(ChatViewProfile(), chat.context, chat.state),
          temp(ChatViewProfile(), chat.context, chat.state),
          horns(ChatViewProfile(), chat.context, chat.state),
          arrivals(ChatViewProfile(), chat.context, chat.state)
    {
        // The context points at a member of this same object, so a Scenes must stay where it was
        // built: a copy would still point at the first one's settings.
        chat.context.settings = &settings;
        chat.state.othersVisible = 1;
        chat.viewer.name = u"我自己";
        chat.viewer.role = 0x100; // VIP 2
        // The names here also stand at the head of the line texts below. The angle brackets in
        // kVip's name, like those in kPlain's say line, put markup characters through the builders
        // in a name and in a text.
        chat.users.users = {
            {kViewer, {u"我自己", 0x100, 0}},       {kVip, {u"张三<b>", 0x2, 0}},
            {kPlain, {u"李四", 0, 0}},              {kOwner, {u"房主小美", 0x200000, 0}},
            {kHiddenSys, {u"巡管", 0x84, 0}},       {kManager, {u"管理员阿强", 0x8, 0}},
            {kStar, {u"星光主播", 0x20000000, 0}},
        };
        chat.room.roomId = 10001;
        chat.room.managerId = kManager;
    }

    // Used between pictures so that each one starts from empty panes. Without a shot folder it is
    // not called, and the scenes follow each other in the same panes.
    void Clear(ChatDemoDialog& dialog)
    {
        dialog.m_public.ClearContent(TRUE);
        dialog.m_private.ClearContent(TRUE);
    }

    // Say lines: each speaker (the viewer, others, a hidden one, an unranked
    // one) to all, to one and in a whisper, colour bars, fonts, faces and
    // automatic replies.
    void SayLines()
    {
        // The lines keep pointers to these fonts, so the fonts have to outlive the tables, which
        // are used up before the method returns.
        const LOGFONTW song = Font(u"宋体", 12), bold = Font(u"黑体", 14, 700), italic = Font(u"楷体", 13, 400, true, true);
        struct Line {
            DWORD from, to;
            int kind;
            const char16_t* text;
            const LOGFONTW* font;
            COLORREF colour;
        };
        // An addressee of 0 means everyone, and such texts have no 对： part. The two lines of kind
        // 261 carry a number between marks instead of words, and have neither a font nor a colour
        // of their own.
        const Line lines[] = {
            {kViewer, 0, -1, u"我自己 说： 大家好，今晚一起听歌吧:0A01", &song, RGB(0, 0, 0)},
            {kVip, 0, -1, u"张三<b> 说： 欢迎欢迎:0A02:0B01", &bold, RGB(0xD0, 0x20, 0x20)},
            {kPlain, kViewer, -1, u"李四 对： 我自己 说： 你好呀 <i>不是标签</i> & 引号\"", &song, RGB(0x20, 0x60, 0xC0)},
            {kOwner, kVip, -1, u"房主小美 对： 张三<b> 说： 谢谢捧场:0C01:0D02", &italic, RGB(0x80, 0x20, 0xA0)},
            {kHiddenSys, 0, -1, u"巡管 说： 请大家文明聊天", &song, RGB(0, 0x80, 0)},
            {kStar, 0, -1, u"星光主播 说： 下一首《月亮代表我的心》:0A05 :1", &bold, RGB(0xE0, 0x40, 0x80)},
            {kViewer, kStar, -1, u"我自己 对： 星光主播 说： 主播唱得真好:0E03", &song, RGB(0, 0, 0)},
            {kViewer, 0, 261, u"我自己 说： <number>0<number>", nullptr, 0},
            {kOwner, 0, 261, u"房主小美 说： <number>3<number>", nullptr, 0},
        };
        for (const Line& l : lines)
            say.AddSayLine(publicPane, l.text, l.colour, l.font, l.from, l.to, l.kind);

        // Whispers use kind 256 and go to the private pane. By its own text the line from kPlain
        // is expected to be left out, since that user's role is 0; the other whispers come from
        // the viewer or from users with a role.
        const Line whispers[] = {
            {kVip, kViewer, 256, u"张三<b> 对： 我自己 悄悄地说： 悄悄告诉你一个秘密:0A06", &song, RGB(0xC0, 0, 0x60)},
            {kViewer, kOwner, 256, u"我自己 对： 房主小美 悄悄地说： 能上麦吗？", &song, RGB(0, 0, 0)},
            {kPlain, kViewer, 256, u"李四 对： 我自己 悄悄地说： 这句不显示（无等级的私聊）", &song, 0},
            {kManager, kViewer, 256, u"管理员阿强 对： 我自己 悄悄地说： 注意别刷屏:0A04", &bold, RGB(0x10, 0x50, 0xB0)},
        };
        for (const Line& l : whispers)
            say.AddSayLine(privatePane, l.text, l.colour, l.font, l.from, l.to, l.kind);
        // The two replies repeat the kinds used above: 256 for the whispered one in the private
        // pane, -1 for the open one in the public pane.
        say.AddAutoReplyLine(privatePane, u"房主小美 对： 我自己 悄悄地说： 外出就餐，稍后联系您", RGB(0, 0x60, 0x30), &song,
                             kOwner, kViewer, 256);
        say.AddAutoReplyLine(publicPane, u"张三<b> 对： 我自己 说： 工作中，请勿打扰", RGB(0x60, 0x30, 0), &song, kVip,
                             kViewer, -1);
    }

    // Notices of every kind, with their links, in the private pane; the
    // room's notice in the public one.
    void NoticeLines()
    {
        // One notice to show. The mode tells apart notices of one kind: 503 appears with modes 0
        // to 3, as a request for a private chat, a request to watch a private mic, and the two
        // matching invitations.
        struct Notice {
            int kind;
            DWORD user;
            int mode;
            const char16_t* text;
        };
        const Notice list[] = {
            {-1, 0, 1, u"您已进入房间，请遵守房间规定。"},
            {8, 0, 1, u"张三 在幸运抽奖中获得 100 点券！"},
            {9, 0, 1, u"您的余额不足，请先充值。"},
            {10, 0, 1, u"对不起本房间被设置为只有注册用户以上才能发言，请登录或注册！"},
            {503, kPlain, 0, u"李四 申请和您私聊。"},
            {503, kPlain, 1, u"李四 申请观看您的私麦。"},
            {503, kVip, 2, u"张三 邀请您私聊。"},
            {503, kVip, 3, u"张三 邀请您观看私麦。"},
            {505, 0, 1, u"对不起只有VIP会员和管理员才能发言，立即成为vip！"},
            {508, kOwner, 1, u"房主小美 邀请您上麦。"},
            {509, 0, 1, u"您已被设为房间管理员。"},
            {510, 0, 1, u"您的私麦已关闭。"},
            {511, 0, 1, u"管理员阿强 将 李四 踢出了房间。"},
            {1234, 0, 1, u"其他系统消息：服务器将于今晚零点维护。"},
        };
        // System lines in the upper pane, the ones about the viewer's mic and
        // invitations in the lower one.
        for (const Notice& n : list) {
            // Kinds 503 to 511 go to the private pane, except 505. So 510 (the viewer's mic was
            // closed) lands below, while 505, 10 and 1234 land above.
            const bool aboutViewer = n.kind >= 503 && n.kind != 505 && n.kind <= 511;
            notices.AddNoticeLine(aboutViewer ? static_cast<IChatPane&>(privatePane) : publicPane, n.text,
                                  RGB(0xFF, 0x41, 0x28), nullptr, 0, n.kind, n.user, n.mode);
        }
        // A notice of kind 4 with a picture has its parts set apart by empty lines: the text, a
        // caption and, last, the picture's address.
        notices.AddNoticeLine(privatePane,
                              CString(u"欢迎来到音乐之声！每晚八点准时开播:0A01\n\n点击下方图片参加活动\n\n") +
                                  CString(Utf8ToWide(eventPicture)),
                              RGB(0xFF, 0x41, 0x28), nullptr, 0, 4, 0, 0);
    }

    // Temporary notices (named, id only, stale name, no id), the timed
    // notice's picture after a tick and after an emptied pane, horns and
    // arrivals.
    void MoreLines(ChatDemoDialog& dialog)
    {
        const LOGFONTW song = Font(u"宋体", 12);
        // The room's notice, its picture again on the timer, and the notice
        // written into the pane again once the pane was emptied.
        notices.AddNoticeLine(privatePane, CString(u"房间公告：文明聊天:0B02\n\n活动详情\n\n") + CString(Utf8ToWide(eventPicture)),
                              RGB(0xFF, 0x41, 0x28), nullptr, 0, 4, 0, 0);
        // This call and OnPaneCleared are given only the pane, so they depend on the notice added
        // just before, which reaches them through the chat state that both builders share. Moved
        // ahead of AddNoticeLine, they would have no notice of this scene to work on.
        temp.AddTimedNoticePicture(privatePane);
        dialog.m_private.ClearContent(TRUE);
        temp.OnPaneCleared(privatePane);
        // Each text ends with its own signature, and the publisher's id is passed beside it. The
        // third one signs as 旧名字 with id 500, while the user table calls that user 管理员阿强; the last
        // has no signature and passes id 0.
        temp.AddTempNoticeLine(privatePane, u"今晚九点抽奖，请大家留在房间    －－【房主小美】(400)发布", RGB(0xD0, 0, 0),
                               &song, 0, 266, kOwner);
        temp.AddTempNoticeLine(privatePane, u"临时公告：麦序已更新    －－(410)发布", RGB(0xD0, 0, 0), &song, 0, 266,
                               kHiddenSys);
        temp.AddTempNoticeLine(privatePane, u"旧名字的公告    －－【旧名字】(500)发布", RGB(0xD0, 0, 0), &song, 0, 266,
                               kManager);
        temp.AddTempNoticeLine(privatePane, u"没有署名的公告", RGB(0xD0, 0, 0), &song, 0, 266, 0);

        horns.AddHornMessage(privatePane, kSystemBroadcastHorn, u"系统:\r\n恭喜 张三 获得本周人气王！:0A02", 5);
        horns.AddHornMessage(privatePane, kManagerHorn, u"管理员:\r\n请各位注意房间纪律", 5);
        // The part between the ZWHTML marks is ready-made markup with a link, and the words around
        // it are plain text, so this horn mixes both in one message.
        horns.AddHornMessage(privatePane, kSystemBroadcastHorn,
                             u"活动<ZWHTML><a href=\"https://127.0.0.1/act\">点此参加</a></ZWHTML>开始啦", 5);

        // The records are temporaries of the list, which lives until the loop ends, so the address
        // passed to the builder stays valid for the call. The flag false means arriving; the line
        // after the loop passes true for leaving.
        for (const RoomUserRecord& user :
             {Arrival(u"张三", kVip, 0x2), Arrival(u"房主小美", kOwner, 0x200000), Arrival(u"李四", kPlain, 0),
              Arrival(u"星光主播", kStar, 0x20000000)})
            arrivals.AddEnterLeaveLine(publicPane, &user, false, 0);
        const RoomUserRecord leaving = Arrival(u"张三", kVip, 0x2);
        arrivals.AddEnterLeaveLine(publicPane, &leaving, true, 0);
    }

    std::string eventPicture; // the timed notice's picture on the (fake) web host
    ProgramSettings settings;
    // Members are built in the order they are declared. The chat has to stand before the builders,
    // whose constructors take its context and state, and the panes before any line is written.
    FakeChat chat;
    CChatHtmlPane publicPane;
    CChatHtmlPane privatePane;
    CSayLineBuilder say;
    CNoticeLineBuilder notices;
    CTempNoticeBuilder temp;
    CHornLineBuilder horns;
    CEnterLineBuilder arrivals;
};

// Waits until both panes are ready and have no steps left, for at most 30000 ms. On a timeout it
// returns false, which main turns into a failing exit code.
bool Settled(ChatDemoDialog& dialog)
{
    return uitest::PumpUntil(
        [&] {
            return dialog.m_public.IsReady() && dialog.m_private.IsReady() && !dialog.m_public.HasStepsUnderWay() &&
                   !dialog.m_private.HasStepsUnderWay();
        },
        30000);
}

// A chat bar as a big-screen room shows it: residents arriving and
// speaking in their fonts with emoticons, a whisper, a notice and a horn.
class BarScene {
public:
    BarScene()
    {
        // The bar has its own people, apart from those in Scenes. The id kVip is 大刘 here, with two
        // role bits joined: 0x2 | 0x200000 gives 0x200002.
        host.users = {Member(kViewer, u"我自己", 0x100), Member(kVip, u"大刘", 0x2 | 0x200000),
                      Member(kPlain, u"小明"), Member(kManager, u"小红", 0x8)};
        // The main dialog spans x from 20 to 840, so a window at 880 stands beside it and neither
        // covers the other in a screen grab.
        host.window.MoveWindow(880, 20, 560, 460);
        host.window.SetWindowText(u"聊天栏");
        bar.EnableGoldenEgg(1);
        bar.EnableAboutMe(1);
        bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 460), &host, 1240);
        bar.Pane().m_nSizeLimit = 1000000;
    }
    // The same test as Settled makes, for the bar's single pane; main polls it after Fill.
    bool Ready() { return bar.Pane().IsReady() && !bar.Pane().HasStepsUnderWay(); }
    void Fill()
    {
        // Everyone but the viewer arrives. Each id must be in host.users, because the arrival is
        // built from the record that the host returns for it.
        for (LONG id : {kVip, kPlain, kManager}) {
            RoomUserRecord user{};
            host.GetUser(id, user);
            // The message carries the address of a local record. SendMessage returns only after
            // the bar has handled it, so the record is still alive; a posted message would arrive
            // after the loop had dropped it.
            bar.SendMessage(WM_PRIVATE_MIC_NOTICE, 1, reinterpret_cast<LPARAM>(&user));
        }
        Say(kVip, 0, 257, u"大刘 说： 欢迎大家来到测试房间一:0A01:0B02", Font(u"黑体", 14, 700), RGB(0xC0, 0x20, 0x20));
        Say(kPlain, 0, 257, u"小明 说： 晚上好，今天唱什么歌？:0A03", Font(u"宋体", 12), RGB(0x20, 0x60, 0xC0));
        Say(kVip, kViewer, 256, u"大刘 对： 我自己 悄悄地说： 等会儿给你送花:0C01", Font(u"楷体", 13), RGB(0x80, 0x20, 0xA0));
        Say(kManager, 0, 257, u"小红 说： 请大家文明聊天", Font(u"宋体", 12), RGB(0, 0x80, 0));
        const ChatMsgRecord notice = MakeChatMsgRecord(12, 0, u"本房间每晚八点有主播唱歌");
        bar.AddMsgRecord(&notice);
        bar.AddHornMessage(u"大刘(200)：喇叭一响，黄金万两！");
        bar.BlockAutoReply(kPlain);
    }
    CWnd& Window() { return host.window; }

private:
    // Takes a line through the same records as a received message: the text and format go into a
    // send record, which is wrapped with the two ids and handed to the bar. MakeRoomChatRecord
    // wants the addressee first and the speaker second, the reverse of this method's own order.
    void Say(LONG from, LONG to, WORD kind, const char16_t* text, const LOGFONTW& font, COLORREF colour)
    {
        TextFormat format{colour, font};
        ChatSendRecord sent;
        SetChatText(sent, kind, &format, text);
        const RoomChatRecord record = MakeRoomChatRecord(sent, to, from);
        bar.OnChatMessageIfOpen(&record);
    }

    // Declared before the bar, so the host is built first and destroyed last; the bar is a child
    // of it and must not outlive it.
    RecordingHost host;
    CWndChatBar bar;
};

} // namespace

// Sets up the program folder, skin and data, then builds the windows and fills them. Without a
// shot folder it leaves them open in a message loop. With one it saves a picture of each scene and
// of the bar, and returns 0 only if every wait and every save succeeded.
int main(int argc, char** argv)
{
    web::AllowRootForTool();
    InitWindowLayer(argc, argv);
    std::string shot;
    // The loop stops one short of the last argument, so a final --shot with no folder after it is
    // ignored and the demo runs interactively. If the option is repeated, the last folder counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--shot"))
            shot = argv[i + 1];
    // The program folder is the build's bin folder, next to tools/, named
    // without ".." so that the panes' reach rule sees their pictures in it.
    const std::filesystem::path bin =
        std::filesystem::weakly_canonical(std::filesystem::path(WideToUtf8(GetAppPath().str())) / "../bin");
    // The closing slash is needed because file names are joined straight onto this path, as with
    // the banner below.
    SetAppPathOverride(CString(Utf8ToWide(bin.string() + "/")));
    // Read again after the override, and before the faces, colour bars and word filter are loaded,
    // so that the global path names the same folder.
    g_GlobalData.AppPath = GetAppPath();
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    g_SkinManager.SetDefaultTheme();
    g_GlobalData.LoadFaces();
    g_GlobalData.LoadColorBars();
    g_GlobalData.LoadWordFilter();

    ChatDemoDialog dialog;
    dialog.Create(IDD_CHAT_DEMO);
    dialog.MoveWindow(20, 20, 820, 700);
    dialog.ShowWindow(SW_SHOW);
    // The notices' picture comes from the community's web host, on loopback.
    fake::WebSite site;
    std::ifstream banner(WideToUtf8(GetAppPath().str()) + "Skins/CorvixClient/Main/3623.gif", std::ios::binary);
    std::stringstream bytes;
    // If the banner can't be opened, nothing is copied and the site serves an empty picture; the
    // demo carries on without it.
    bytes << banner.rdbuf();
    site.Put("/event/banner.gif", bytes.str(), "image/gif");
    // The picture is put on the site before its address is handed out. The site is a local of
    // main, so it keeps serving for as long as the panes may ask.
    Scenes scenes(dialog, site.baseUrl() + "/event/banner.gif");
    g_GlobalData.PublishChatMsg = g_GlobalData.PrivateChatMsg = 1;
    // The bar isn't given the fake context that the Scenes builders use, so the viewer's id is set
    // in the global data before the bar is built.
    g_GlobalData.CurrentUser.userId = kViewer;
    BarScene bar;

    // Pairs each picture's file name with the scene that fills it. The functions hold references
    // to the dialog and the scenes, both of which live until main returns.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"chat_say.png", [&] { scenes.SayLines(); }},
        {"chat_notices.png", [&] { scenes.NoticeLines(); }},
        {"chat_more.png", [&] { scenes.MoreLines(dialog); }},
    };
    if (shot.empty()) {
        // The scenes run one after the other with no clearing between them. MoreLines empties the
        // private pane on its way, so that pane ends up with the last scene's lines only.
        for (const auto& step : steps)
            step.second();
        bar.Fill();
        return RunMessageLoop();
    }
    bool ok = true;
    for (const auto& [name, fill] : steps) {
        scenes.Clear(dialog);
        fill();
        // Settled stands first so that the wait takes place even when an earlier picture failed;
        // the other way round, a false ok would skip it and the grab would come too early.
        ok = Settled(dialog) && ok;
        uitest::PumpFor(1500); // the pictures load and the panes paint
        const bool saved = uitest::SaveScreenGrab(&dialog, shot + "/" + name);
        std::printf("%s %s\n", name, saved ? "saved" : "screen grab failed");
        ok = ok && saved;
    }
    bar.Fill();
    // As above, the wait comes before ok in the expression, so an earlier failure doesn't cut it
    // short.
    ok = uitest::PumpUntil([&] { return bar.Ready(); }, 30000) && ok;
    uitest::PumpFor(1500);
    const bool barSaved = uitest::SaveScreenGrab(&bar.Window(), shot + "/chat_bar.png");
    std::printf("chat_bar.png %s\n", barSaved ? "saved" : "screen grab failed");
    ok = ok && barSaved;
    dialog.DestroyWindow();
    // Lets the messages that follow the window's end be handled while the scenes, the bar and the
    // site still exist.
    uitest::PumpFor(200);
    return ok ? 0 : 1;
}
