// Shows the chat view's two documents in real HTML panes, filled by the line
// builders with every kind of line: say lines of each speaker and addressee,
// automatic replies, notices of every kind, temporary and timed notices,
// horns and arrivals of every rank, star gifts, cars, banners and packages,
// gift lines paced by the gift queue's timer, tips and prize boxes. The
// emoticons, colour bars and badges are the program folder's own; the demo's
// gift catalogue draws its pictures into the program folder.
// Last, a chat bar of the big-screen rooms in a window of its own.
// chat_demo [--shot folder]
//   (chat_say.png, chat_notices.png, chat_more.png, chat_arrivals.png, chat_gifts.png, chat_bar.png)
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
#include "gif_writer.h"
#include "gift_line_builder.h"
#include "gift_queue.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "paths.h"
#include "recording_host.h"
#include "say_line_builder.h"
#include "skin_manager.h"
#include "temp_notice_builder.h"
#include "textconv.h"
#include "tip_line_builder.h"
#include "ui_testing.h"
#include "web_engine_setup.h"
#include "web_site.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int IDD_CHAT_DEMO = 9210;
constexpr UINT IDC_PUBLIC = 2105, IDC_PRIVATE = 2107;

enum User : DWORD {
    kViewer = 100,
    kVip = 200,
    kPlain = 300,
    kOwner = 400,
    kHiddenSys = 410,
    kManager = 500,
    kStar = 600,
    kGeneral = 700,
    kWife = 701,
    kSuperHost = 702,
    kVip6 = 703,
    kGoldVip = 704,
    kGoldenMic = 705,
    kHost = 706,
    kSeller = 707,
    kBadged = 708,
    kStarGift = 709,
    kMember = 710,
};

// Props of the demo's catalogue.
enum Prop : DWORD {
    kRose = 2001,
    kRoseStar = 2003,
    kWine = 2022,
    kMoney = 2082,
    kHeart = 2006,
    kPackage = 7001,
};

// The demo's gift pictures: simple shapes drawn once into the program
// folder, where the gift downloads put the real ones.
enum class Shape { Flower, Heart, Envelope, Star, Box, Cup };

bool Inside(Shape shape, double x, double y) // x, y in [-1, 1], y down
{
    switch (shape) {
    case Shape::Flower: {
        const double head = std::hypot(x, y + 0.4), turn = std::atan2(y + 0.4, x);
        const bool leaf = std::hypot(x - 0.25, y - 0.45) < 0.2 && x > 0.05;
        return head < 0.42 + 0.14 * std::cos(5 * turn) || (std::fabs(x) < 0.07 && y > 0 && y < 0.95) || leaf;
    }
    case Shape::Heart: {
        const double hx = x * 1.2, hy = -y * 1.2 + 0.25;
        return std::pow(hx * hx + hy * hy - 1, 3) - hx * hx * hy * hy * hy <= 0;
    }
    case Shape::Envelope: return std::fabs(x) < 0.62 && std::fabs(y) < 0.9;
    case Shape::Star: {
        // Ten corners, outer and inner by turns; even-odd rule.
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            auto corner = [](int k, double& cx, double& cy) {
                const double radius = k % 2 ? 0.4 : 0.95, angle = -M_PI / 2 + k * M_PI / 5;
                cx = radius * std::cos(angle), cy = radius * std::sin(angle);
            };
            double xi, yi, xj, yj;
            corner(i, xi, yi), corner(j, xj, yj);
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    }
    case Shape::Box: return std::fabs(x) < 0.8 && y > -0.55 && y < 0.85;
    case Shape::Cup: return (y > -0.8 && y < 0.05 && std::fabs(x) < 0.55 - 0.1 * y) || (std::fabs(x) < 0.08 && y >= 0.05 && y < 0.7) ||
                            (y >= 0.7 && y < 0.85 && std::fabs(x) < 0.4);
    }
    return false;
}

// The accent: a flower's heart, the packet's seal, a box's ribbon.
bool Accent(Shape shape, double x, double y)
{
    switch (shape) {
    case Shape::Flower: return std::hypot(x, y + 0.4) < 0.16;
    case Shape::Envelope: return std::hypot(x, y + 0.1) < 0.22;
    case Shape::Box: return std::fabs(x) < 0.12 || std::fabs(y - 0.15) < 0.1;
    case Shape::Cup: return y > -0.45 && y < 0.0 && std::fabs(x) < 0.45;
    default: return false;
    }
}

void DrawGiftPicture(const std::filesystem::path& file, Shape shape, uint32_t body, uint32_t accent, int size = 32)
{
    if (std::filesystem::exists(file))
        return;
    gifwriter::Image gif;
    gif.width = gif.height = size;
    const uint32_t stem = 0x2E8B3A, outline = (body >> 1) & 0x7F7F7F;
    gif.palette = {0xFF00FF, body, accent, stem, outline, 0, 0, 0};
    gifwriter::Frame frame;
    frame.width = frame.height = size;
    frame.transparent = 0;
    auto at = [&](int px, int py, bool (*test)(Shape, double, double)) {
        return test(shape, (px + 0.5) * 2.0 / size - 1, (py + 0.5) * 2.0 / size - 1);
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            uint8_t index = 0;
            if (at(px, py, Inside)) {
                const bool edge = !at(px - 1, py, Inside) || !at(px + 1, py, Inside) || !at(px, py - 1, Inside) ||
                                  !at(px, py + 1, Inside);
                const double y = (py + 0.5) * 2.0 / size - 1;
                const bool green = shape == Shape::Flower && std::hypot((px + 0.5) * 2.0 / size - 1, y + 0.4) >= 0.56;
                index = green ? 3 : edge ? 4 : at(px, py, Accent) ? 2 : 1;
            }
            frame.pixels.push_back(index);
        }
    gif.frames.push_back(std::move(frame));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << gifwriter::Write(gif);
}

// The gift pictures a run would have downloaded, in the user's layer.
void DrawGiftPictures()
{
    const auto at = [](const char16_t* name) { return std::filesystem::path(NativeWritePath(GetAppPath() + name)); };
    DrawGiftPicture(at(u"Item/2001.gif"), Shape::Flower, 0xE0203C, 0xFFD040);
    for (const char16_t* star : {u"Item/2003.gif", u"Item/2003WS.gif"})
        DrawGiftPicture(at(star), Shape::Flower, 0xF04880, 0xFFE060);
    for (const char16_t* wine : {u"Item/2022.gif", u"Item/2022MM.gif"})
        DrawGiftPicture(at(wine), Shape::Cup, 0xB0B8D0, 0x901838);
    DrawGiftPicture(at(u"Item/2082.gif"), Shape::Envelope, 0xD81E1E, 0xF8C838);
    DrawGiftPicture(at(u"Item/2006.gif"), Shape::Heart, 0xF03070, 0xFFFFFF);
    DrawGiftPicture(at(u"Package/box_1.gif"), Shape::Box, 0x4878E0, 0xF8D040);
    DrawGiftPicture(at(u"Event/moon.gif"), Shape::Star, 0xF8C020, 0xFFFFFF, 24);
}

// Files of the program folder as the lines name them ("\" separators).
class ProgramLists : public FakeChatLists {
public:
    bool FileExists(const CString& path) const override { return ::FileExists(path); }
};

// Program data as the client has it: the program folder, its emoticons,
// colour bars and word filter.
class ProgramSettings : public FakeChatSettings {
public:
    CString AppPath() const override { return GetAppPath(); }
    CString FacePath(const CString& code) const override { return g_GlobalData.GetFacePath(code); }
    const std::vector<CString>& ColorBarItems() const override { return g_GlobalData.ColorBarItems; }
    const std::vector<CString>& WordFilter() const override { return g_GlobalData.WordFilter; }
};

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

RoomUserRecord Arrival(const char16_t* name, LONG id, DWORD role)
{
    RoomUserRecord user = {};
    user.userId = id;
    user.roleWord = role;
    for (int i = 0; name[i] && i < 31; ++i)
        user.name[i] = name[i];
    return user;
}

class ChatDemoDialog : public CDialogPopup, public IGiftQueueTimer {
public:
    static const DialogResource kTemplate;
    ChatDemoDialog() : CDialogPopup(kTemplate) { SetTitleText(u"音乐之声 (10001) - 聊天"); }

    CHtmlDisplayWnd m_public;
    CHtmlDisplayWnd m_private;
    // The gift queue's tick, as the chat view's timer 2 runs it.
    std::function<void()> m_giftTick;

    void StartGiftTimer() override { SetTimer(kGiftQueueTimer, kGiftQueuePeriod); }
    void KillGiftTimer() override { KillTimer(kGiftQueueTimer); }

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id == kGiftQueueTimer && m_giftTick)
            m_giftTick();
    }
    DECLARE_MESSAGE_MAP()

    BOOL OnInitDialog() override
    {
        CDialogPopup::OnInitDialog();
        SetCloseTipText(u"关闭");
        RECT body;
        GetInnerArea(&body);
        const int split = body.top + (body.bottom - body.top) * 11 / 20;
        m_public.Create(WS_CHILD | WS_VISIBLE, CRect(body.left, body.top, body.right, split - 4), this, IDC_PUBLIC);
        m_private.Create(WS_CHILD | WS_VISIBLE, CRect(body.left, split + 4, body.right, body.bottom), this, IDC_PRIVATE);
        for (CHtmlDisplayWnd* pane : {&m_public, &m_private})
            pane->m_nSizeLimit = 1000000; // the demo keeps every line
        m_public.AppendHtml(PublicChatDocument().GetString(), 1);
        m_private.AppendHtml(PrivateChatDocument().GetString(), 1);
        return TRUE;
    }
    void OnPaintBackground(CDC* dc) override
    {
        CDialogPopup::OnPaintBackground(dc);
        for (CWnd* w : {static_cast<CWnd*>(&m_public), static_cast<CWnd*>(&m_private)}) {
            if (!w->GetSafeHwnd())
                continue;
            CRect r;
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            r.InflateRect(1, 1);
            dc->Draw3dRect(&r, g_SkinManager.PaleLineColor, g_SkinManager.PaleLineColor);
        }
    }
};

const DialogResource ChatDemoDialog::kTemplate({IDD_CHAT_DEMO, 820, 700, WS_POPUP, u"聊天", {}});

BEGIN_MESSAGE_MAP(ChatDemoDialog, CDialogPopup)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The room, its people and the builders, written into the two panes.
struct Scenes {
    Scenes(ChatDemoDialog& dialog, std::string eventPicture)
        : eventPicture(std::move(eventPicture)),
          publicPane(dialog.m_public, kPublicPaneId),
          privatePane(dialog.m_private, kPrivatePaneId),
          say(ChatViewProfile(), chat.context),
          notices(ChatViewProfile(), chat.context, chat.state),
          temp(ChatViewProfile(), chat.context, chat.state),
          horns(ChatViewProfile(), chat.context, chat.state),
          arrivals(ChatViewProfile(), chat.context, chat.state),
          gifts(ChatViewProfile(), chat.context, chat.state),
          tips(ChatViewProfile(), chat.context, chat.state),
          queue(dialog)
    {
        chat.context.settings = &settings;
        chat.context.lists = &lists;
        chat.state.othersVisible = 1;
        chat.viewer.name = u"我自己";
        chat.viewer.role = 0x100; // VIP 2
        chat.users.users = {
            {kViewer, {u"我自己", 0x100, 0}},       {kVip, {u"张三<b>", 0x2, 0}},
            {kPlain, {u"李四", 0, 0}},              {kOwner, {u"房主小美", 0x200000, 0}},
            {kHiddenSys, {u"巡管", 0x84, 0}},       {kManager, {u"管理员阿强", 0x8, 0}},
            {kStar, {u"星光主播", 0x20000000, 0}},
        };
        for (const auto& [id, name, role] : std::initializer_list<std::tuple<DWORD, const char16_t*, DWORD>>{
                 {kGeneral, u"威震四方", 0x80000 | 0x400000}, {kWife, u"将军夫人小玉", 0x100000},
                 {kSuperHost, u"超级主持甜甜", 0x20000000}, {kVip6, u"至尊小龙", 0x1000},
                 {kGoldVip, u"金牌会员", 0x200}, {kGoldenMic, u"金嗓子", 0x40000000},
                 {kHost, u"五星主持阿雅", 0x40000}, {kSeller, u"客服小周", 0x20},
                 {kBadged, u"活动达人", 0x2}, {kStarGift, u"玫瑰使者", 0x2}, {kMember, u"路人甲", 0}})
            chat.users.users[id] = {name, role, 0};
        chat.room.roomId = 10001;
        chat.room.managerId = kManager;
        // The demo's gift catalogue, star lists, events and packages.
        chat.props.props = {{kRose, {u"玫瑰", u"Item\\2001.gif", u"朵"}},
                            {kRoseStar, {u"玫瑰", u"Item\\2003.gif", u"朵"}},
                            {kWine, {u"美酒", u"Item\\2022.gif", u"杯"}},
                            {kMoney, {u"红包", u"Item\\2082.gif", u"个"}},
                            {kHeart, {u"爱心", u"Item\\2006.gif", u"颗"}}};
        lists.stars = {{{1, 0}, kRoseStar}, {{1, 3}, kWine}};
        lists.packages = {{kPackage, u"pkg/box_7001.png"}};
        lists.servers = {{2, u"电信一区"}};
        chat.events.events[1] = {false, CString(), u"国庆活动达人 ", true, u"Skins\\CorvixClient\\Main\\SuperCap.gif"};
        chat.events.infos[1] = {u"中秋赏月 ", u"http://127.0.0.1/Res/images/act/moon.gif"};
        chat.events.infos[2] = {u"元宵灯会 ", u"http://127.0.0.1/Res/images/act/lantern.gif"};
        chat.state.partner = 3; // the deployment's own gift catalogue
    }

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
        const LOGFONTW song = Font(u"宋体", 12), bold = Font(u"黑体", 14, 700), italic = Font(u"楷体", 13, 400, true, true);
        struct Line {
            DWORD from, to;
            int kind;
            const char16_t* text;
            const LOGFONTW* font;
            COLORREF colour;
        };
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

        const Line whispers[] = {
            {kVip, kViewer, 256, u"张三<b> 对： 我自己 悄悄地说： 悄悄告诉你一个秘密:0A06", &song, RGB(0xC0, 0, 0x60)},
            {kViewer, kOwner, 256, u"我自己 对： 房主小美 悄悄地说： 能上麦吗？", &song, RGB(0, 0, 0)},
            {kPlain, kViewer, 256, u"李四 对： 我自己 悄悄地说： 这句不显示（无等级的私聊）", &song, 0},
            {kManager, kViewer, 256, u"管理员阿强 对： 我自己 悄悄地说： 注意别刷屏:0A04", &bold, RGB(0x10, 0x50, 0xB0)},
        };
        for (const Line& l : whispers)
            say.AddSayLine(privatePane, l.text, l.colour, l.font, l.from, l.to, l.kind);
        say.AddAutoReplyLine(privatePane, u"房主小美 对： 我自己 悄悄地说： 外出就餐，稍后联系您", RGB(0, 0x60, 0x30), &song,
                             kOwner, kViewer, 256);
        say.AddAutoReplyLine(publicPane, u"张三<b> 对： 我自己 说： 工作中，请勿打扰", RGB(0x60, 0x30, 0), &song, kVip,
                             kViewer, -1);
    }

    // Notices of every kind, with their links, in the private pane; the
    // room's notice in the public one.
    void NoticeLines()
    {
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
            const bool aboutViewer = n.kind >= 503 && n.kind != 505 && n.kind <= 511;
            notices.AddNoticeLine(aboutViewer ? static_cast<IChatPane&>(privatePane) : publicPane, n.text,
                                  RGB(0xFF, 0x41, 0x28), nullptr, 0, n.kind, n.user, n.mode);
        }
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
        temp.AddTimedNoticePicture(privatePane);
        dialog.m_private.ClearContent(TRUE);
        temp.OnPaneCleared(privatePane);
        temp.AddTempNoticeLine(privatePane, u"今晚九点抽奖，请大家留在房间    －－【房主小美】(400)发布", RGB(0xD0, 0, 0),
                               &song, 0, 266, kOwner);
        temp.AddTempNoticeLine(privatePane, u"临时公告：麦序已更新    －－(410)发布", RGB(0xD0, 0, 0), &song, 0, 266,
                               kHiddenSys);
        temp.AddTempNoticeLine(privatePane, u"旧名字的公告    －－【旧名字】(500)发布", RGB(0xD0, 0, 0), &song, 0, 266,
                               kManager);
        temp.AddTempNoticeLine(privatePane, u"没有署名的公告", RGB(0xD0, 0, 0), &song, 0, 266, 0);

        horns.AddHornMessage(privatePane, kSystemBroadcastHorn, u"系统:\r\n恭喜 张三 获得本周人气王！:0A02", 5);
        horns.AddHornMessage(privatePane, kManagerHorn, u"管理员:\r\n请各位注意房间纪律", 5);
        horns.AddHornMessage(privatePane, kSystemBroadcastHorn,
                             u"活动<ZWHTML><a href=\"https://127.0.0.1/act\">点此参加</a></ZWHTML>开始啦", 5);

        for (const RoomUserRecord& user :
             {Arrival(u"张三", kVip, 0x2), Arrival(u"房主小美", kOwner, 0x200000), Arrival(u"李四", kPlain, 0),
              Arrival(u"星光主播", kStar, 0x20000000)})
            arrivals.AddEnterLeaveLine(publicPane, &user, false, 0);
        const RoomUserRecord leaving = Arrival(u"张三", kVip, 0x2);
        arrivals.AddEnterLeaveLine(publicPane, &leaving, true, 0);
    }

    // Arrivals of every rank in the public pane (two lines for a grand
    // general who is VIP7, event titles, star gifts without a rank line, a
    // departure), cars, banners and a package gift in the private pane. The
    // viewer is a room manager, so the lines carry their relay links.
    void ArrivalLines()
    {
        chat.viewer.role = 0x8;
        auto user = [&](DWORD id) {
            ChatUser known;
            chat.users.GetUser(id, known);
            return Arrival(known.name.GetString(), static_cast<LONG>(id), known.role);
        };
        for (DWORD id : {kGeneral, kWife, kSuperHost, kVip6, kGoldVip, kGoldenMic, kHost, kSeller, kMember}) {
            const RoomUserRecord arriving = user(id);
            arrivals.AddEnterLeaveLine(publicPane, &arriving, false, 0);
        }
        RoomUserRecord badged = user(kBadged);
        badged.eventWordB = 0x4; // the first badge event
        badged.eventWordA = 0x3; // two room events
        arrivals.AddEnterLeaveLine(publicPane, &badged, false, 0);
        RoomUserRecord star = user(kStarGift);
        star.pairValue1 = 0x8000; // week star of the first star gift
        star.pairValue2 = 0x0800; // month champion of the first month gift
        arrivals.AddEnterLeaveLine(publicPane, &star, false, 0);
        const RoomUserRecord leaving = user(kVip6);
        arrivals.AddEnterLeaveLine(publicPane, &leaving, true, 0);

        CarEntranceRecord car = {static_cast<LONG>(kVip6), 12, {}};
        std::char_traits<char16_t>::copy(car.name, u"红色法拉利", 5);
        tips.AddCarEntranceLine(privatePane, &car);
        RoomUserRecord host = user(kHost);
        host.roleWord = 0x03000000 | 0x40000; // a host of level 3
        tips.AddBannerLine(privatePane, host, 1);
        RoomUserRecord rich = user(kGoldVip);
        rich.value2 = 12; // wealth level 12
        tips.AddBannerLine(privatePane, rich, 2);
        PackageGift package;
        package.senderId = kVip6, package.senderName = u"至尊小龙";
        package.receiverId = kStar, package.receiverName = u"星光主播";
        package.unit = u"个", package.itemName = u"幸运礼盒", package.itemId = kPackage, package.count = 3;
        tips.AddPackageGiftLine(privatePane, package);
        chat.viewer.role = 0x100;
    }

    // Gift lines: a three-rose gift on a total of 10 and two hearts take
    // turns on the gift queue's 50-ms tick, five wine cups come as one line
    // of pictures, a red packet is written at once; the summary, the
    // site-wide broadcast, tips and the prize box in the private pane.
    void GiftLines(ChatDemoDialog& dialog)
    {
        chat.viewer.role = 0x8;
        auto gift = [](DWORD sender, DWORD receiver, DWORD prop, LONG count, LONG base = 0) {
            GiftNotice notice;
            notice.record.size = sizeof(GiftNoticeRecord);
            notice.record.senderId = static_cast<LONG>(sender);
            notice.record.receiverId = static_cast<LONG>(receiver);
            notice.record.propId = static_cast<LONG>(prop);
            notice.record.directCount = notice.record.count = count;
            notice.record.totalBase = base;
            notice.record.roomId = 10001;
            return notice;
        };
        dialog.m_giftTick = [this] { queue.Tick(gifts, &publicPane); };
        queue.QueueGiftLines(gifts, &publicPane, gift(kVip6, kStar, kRose, 3, 10), 0);
        queue.QueueGiftLines(gifts, &publicPane, gift(kGoldVip, kOwner, kHeart, 2), 0);
        GiftNotice cups = gift(kGeneral, kStar, kWine, 5);
        cups.record.pictureKind = 2;
        queue.QueueGiftLines(gifts, &publicPane, cups, 0);
        GiftNotice packet = gift(kOwner, kViewer, kMoney, 1);
        packet.record.money = 50000;
        queue.QueueGiftLines(gifts, &publicPane, packet, 0);
        uitest::PumpUntil([&] { return queue.Size() == 0 && !queue.TimerRunning(); }, 10000);

        gifts.AddGiftLine(privatePane, gift(kVip6, kStar, kRose, 99));
        GiftNotice far = gift(kGeneral, kStar, kRose, 520);
        far.sender = u"威震四方", far.receiver = u"星光主播";
        far.record.dataLength = 20;
        far.record.roomId = 10088;
        far.record.serverNumber = 2;
        far.record.time = 1700000000;
        gifts.AddBroadcastLine(privatePane, &publicPane, far);
        tips.AddTipLine(privatePane, u"至尊小龙(703)赠送给您3朵玫瑰", u"至尊小龙(703)赠送给我3朵玫瑰");
        tips.AddRelayTip(privatePane, u"恭喜 <b>金牌会员</b> 砸蛋获得 100 点券！");
        tips.AddPlainTip(privatePane, u"您的座驾已续费成功。");
        tips.AddTimesTipLine(privatePane, u"幸运星", 3, 1, 0, 4500);
        chat.viewer.role = 0x100;
    }

    std::string eventPicture; // the timed notice's picture on the (fake) web host
    ProgramSettings settings;
    ProgramLists lists;
    FakeChat chat;
    CChatHtmlPane publicPane;
    CChatHtmlPane privatePane;
    CSayLineBuilder say;
    CNoticeLineBuilder notices;
    CTempNoticeBuilder temp;
    CHornLineBuilder horns;
    CEnterLineBuilder arrivals;
    CGiftLineBuilder gifts;
    CTipLineBuilder tips;
    CGiftQueue queue;
};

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
        host.users = {Member(kViewer, u"我自己", 0x100), Member(kVip, u"大刘", 0x2 | 0x200000),
                      Member(kPlain, u"小明"), Member(kManager, u"小红", 0x8)};
        host.window.MoveWindow(880, 20, 560, 460);
        host.window.SetWindowText(u"聊天栏");
        bar.EnableGoldenEgg(1);
        bar.EnableAboutMe(1);
        bar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 460), &host, 1240);
        bar.Pane().m_nSizeLimit = 1000000;
    }
    bool Ready() { return bar.Pane().IsReady() && !bar.Pane().HasStepsUnderWay(); }
    void Fill()
    {
        for (LONG id : {kVip, kPlain, kManager}) {
            RoomUserRecord user{};
            host.GetUser(id, user);
            bar.SendMessage(WM_PRIVATE_MIC_NOTICE, 1, reinterpret_cast<LPARAM>(&user));
        }
        Say(kVip, 0, 257, u"大刘 说： 欢迎大家来到测试房间一:0A01:0B02", Font(u"黑体", 14, 700), RGB(0xC0, 0x20, 0x20));
        Say(kPlain, 0, 257, u"小明 说： 晚上好，今天唱什么歌？:0A03", Font(u"宋体", 12), RGB(0x20, 0x60, 0xC0));
        Say(kVip, kViewer, 256, u"大刘 对： 我自己 悄悄地说： 等会儿给你送花:0C01", Font(u"楷体", 13), RGB(0x80, 0x20, 0xA0));
        Say(kManager, 0, 257, u"小红 说： 请大家文明聊天", Font(u"宋体", 12), RGB(0, 0x80, 0));
        const ChatMsgRecord notice = MakeChatMsgRecord(12, 0, u"本房间每晚八点有主播唱歌");
        bar.AddMsgRecord(&notice);
        HornNoticeRecord horn{};
        horn.kind = 1;
        horn.source = 5;
        const std::u16string text = u"大刘(200):\r\n喇叭一响，黄金万两！";
        std::copy(text.begin(), text.end(), horn.text);
        bar.AddHornMessage(horn);
        bar.BlockAutoReply(kPlain);
    }
    CWnd& Window() { return host.window; }

private:
    void Say(LONG from, LONG to, WORD kind, const char16_t* text, const LOGFONTW& font, COLORREF colour)
    {
        TextFormat format{colour, font};
        ChatSendRecord sent;
        SetChatText(sent, kind, &format, text);
        const QueuedChatRecord record = MakeQueuedChatRecord(sent, to, from);
        bar.OnChatMessageIfOpen(&record);
    }

    RecordingHost host;
    CWndChatBar bar;
};

} // namespace

int main(int argc, char** argv)
{
    web::AllowRootForTool();
    InitWindowLayer(argc, argv);
    std::string shot;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--shot"))
            shot = argv[i + 1];
    // The program folder is the build's bin folder, next to tools/, named
    // without ".." so that the panes' reach rule sees their pictures in it.
    const std::filesystem::path bin =
        std::filesystem::weakly_canonical(std::filesystem::path(WideToUtf8(GetAppPath().str())) / "../bin");
    SetAppPathOverride(CString(Utf8ToWide(bin.string() + "/")));
    g_GlobalData.AppPath = GetAppPath();
    g_SkinManager.CreateFonts();
    g_SkinManager.LoadFrameIcons();
    g_SkinManager.SetDefaultTheme();
    g_GlobalData.LoadFaces();
    g_GlobalData.LoadColorBars();
    g_GlobalData.LoadWordFilter();
    DrawGiftPictures();

    ChatDemoDialog dialog;
    dialog.Create(IDD_CHAT_DEMO);
    dialog.MoveWindow(20, 20, 820, 700);
    dialog.ShowWindow(SW_SHOW);
    // The notices' picture comes from the community's web host, on loopback.
    fake::WebSite site;
    std::ifstream banner(WideToUtf8(GetAppPath().str()) + "Skins/CorvixClient/Main/3623.gif", std::ios::binary);
    std::stringstream bytes;
    bytes << banner.rdbuf();
    site.Put("/event/banner.gif", bytes.str(), "image/gif");
    Scenes scenes(dialog, site.baseUrl() + "/event/banner.gif");
    g_GlobalData.PublishChatMsg = g_GlobalData.PrivateChatMsg = 1;
    g_GlobalData.CurrentUser.userId = kViewer;
    BarScene bar;

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"chat_say.png", [&] { scenes.SayLines(); }},
        {"chat_notices.png", [&] { scenes.NoticeLines(); }},
        {"chat_more.png", [&] { scenes.MoreLines(dialog); }},
        {"chat_arrivals.png", [&] { scenes.ArrivalLines(); }},
        {"chat_gifts.png", [&] { scenes.GiftLines(dialog); }},
    };
    if (shot.empty()) {
        for (const auto& step : steps)
            step.second();
        bar.Fill();
        return RunMessageLoop();
    }
    bool ok = true;
    for (const auto& [name, fill] : steps) {
        scenes.Clear(dialog);
        fill();
        ok = Settled(dialog) && ok;
        uitest::PumpFor(1500); // the pictures load and the panes paint
        // Pictures that loaded late made the pages longer.
        dialog.m_public.ScrollToEnd();
        dialog.m_private.ScrollToEnd();
        uitest::PumpFor(300);
        const bool saved = uitest::SaveScreenGrab(&dialog, shot + "/" + name);
        std::printf("%s %s\n", name, saved ? "saved" : "screen grab failed");
        ok = ok && saved;
    }
    bar.Fill();
    ok = uitest::PumpUntil([&] { return bar.Ready(); }, 30000) && ok;
    uitest::PumpFor(1500);
    const bool barSaved = uitest::SaveScreenGrab(&bar.Window(), shot + "/chat_bar.png");
    std::printf("chat_bar.png %s\n", barSaved ? "saved" : "screen grab failed");
    ok = ok && barSaved;
    dialog.DestroyWindow();
    uitest::PumpFor(200);
    ShutdownWindowLayer();
    return ok ? 0 : 1;
}
