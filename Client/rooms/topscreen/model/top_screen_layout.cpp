/*
 * Computes each child's rectangle from the client and inner areas, without touching a window.
 * LayoutTopScreen is the main path: it sets the columns, hands the new chat height to the caller's
 * TopScreenChatSplit, and cuts the chat area by the pane height that comes back. The split keeps
 * its state between calls, so a dragged splitter survives a new layout. Most neighbouring bars
 * overlap by one pixel so that their borders fall together.
 */
#include "top_screen_layout.h"

namespace {
int Width(const RECT& r) { return r.right - r.left; }
} // namespace

bool IsTopScreenWide(const RECT& inner)
{
    // 3 x 262 + 482 is 1268: an inner width of 1268 is still narrow, 1269 is wide.
    return 3 * kTopScreenHostBarWidth + 482 < Width(inner);
}

TopScreenLeftColumn LayoutTopScreenLeftColumn(const RECT& c, bool micQueueFolded)
{
    TopScreenLeftColumn l;
    l.managerBar = {c.left, c.bottom - 63, c.right, c.bottom};
    // Folded, the queue bar is 24 high, open 167; the user bar takes the 143 pixels between the
    // two states.
    if (micQueueFolded) {
        l.micQueueBar = {c.left, c.bottom - 86, c.right, c.bottom - 62};
        l.userBar = {c.left, c.top, c.right, c.bottom - 85};
    } else {
        l.micQueueBar = {c.left, c.bottom - 229, c.right, c.bottom - 62};
        l.userBar = {c.left, c.top, c.right, c.bottom - 228};
    }
    return l;
}

TopScreenRightColumn LayoutTopScreenRightColumn(const RECT& c)
{
    return {{c.left, c.top, c.right, c.bottom - 410},
            {c.left, c.bottom - 411, c.right, c.bottom - 161},
            {c.left, c.bottom - 162, c.right, c.bottom}};
}

std::array<RECT, 3> LayoutTopScreenVideoStrip(const RECT& s)
{
    const int w = kTopScreenHostBarWidth;
    // The offset is -1, so the bars end one row below the strip: 220 high in a strip of 219.
    const int bottom = s.bottom - kTopScreenStripOffset;
    // Two shared columns make the three bars 3 x 262 - 2 = 784 wide. In a strip of 1000 they start
    // (1000 - 786 + 2) / 2 = 108 from its left.
    const int x = s.left + (Width(s) - 3 * w + 2) / 2;
    return {RECT{x, s.top, x + w, bottom}, RECT{x + w - 1, s.top, x + 2 * w - 1, bottom},
            RECT{x + 2 * w - 2, s.top, x + 3 * w - 2, bottom}};
}

void TopScreenChatSplit::Clamp()
{
    if (m_lowerPane < kTopScreenMinPane)
        m_lowerPane = kTopScreenMinPane;
    // A stored area height is over 100, so both limits can be met: at 101 the lower pane may be 50
    // or 51.
    if (m_chatArea - m_lowerPane < kTopScreenMinPane)
        m_lowerPane = m_chatArea - kTopScreenMinPane;
}

void TopScreenChatSplit::OnChatAreaHeight(int height)
{
    // The first height is only stored, since m_chatArea starts at 0 and gives no ratio to scale
    // by.
    if (m_chatArea != height && m_chatArea > 100 && height > 100) {
        // The product is taken in 64 bits so it cannot overflow: a pane of 120 in 400 becomes 180
        // in 600.
        m_lowerPane = static_cast<int>(static_cast<long long>(m_lowerPane) * height / m_chatArea);
        Clamp();
    }
    if (height > 100)
        m_chatArea = height;
}

void TopScreenChatSplit::OnSplitterMoved(int delta)
{
    m_lowerPane -= delta;
    Clamp();
}

TopScreenChatPanes LayoutTopScreenChatPanes(const RECT& a, int p)
{
    // With the bottom at 500 and p at 120, the upper pane ends at 378, the splitter takes 378 to
    // 380 and the lower pane the rest.
    return {{a.left + 1, a.top + 1, a.right - 1, a.bottom - p - 2},
            {a.left + 1, a.bottom - p - 2, a.right - 1, a.bottom - p},
            {a.left + 1, a.bottom - p, a.right - 1, a.bottom}};
}

RECT TopScreenSplitterArea(const RECT& g)
{
    return {g.left + kTopScreenMiddleLeft, kTopScreenStripOffset + kTopScreenStripHeight + 101,
            g.right - kTopScreenMiddleRightGap, g.bottom - 79};
}

bool LayoutTopScreen(const RECT& c, const RECT& g, bool micQueueFolded, TopScreenChatSplit& split,
                     TopScreenLayout& out)
{
    if (g.bottom <= g.top)
        return false;
    out = {};
    out.wide = IsTopScreenWide(g);
    out.header = {c.left, c.top, c.right, c.top + 42};
    const int t = c.top + kTopScreenColumnsTop;
    out.left = LayoutTopScreenLeftColumn({g.left, t, g.left + kTopScreenLeftWidth, g.bottom}, micQueueFolded);
    const int middleLeft = g.left + kTopScreenMiddleLeft;
    const int middleRight = out.wide ? g.right - kTopScreenMiddleRightGap : g.right;
    if (out.wide)
        out.right = LayoutTopScreenRightColumn({g.right - kTopScreenRightWidth, t, g.right, g.bottom});
    out.msgBar = {middleLeft, t, middleRight, t + kTopScreenMsgBarHeight};

    // The centre column starts on the marquee's last row.
    const int top = t + kTopScreenMsgBarHeight - 1, bottom = g.bottom;
    const int chatTop = top + kTopScreenStripOffset + kTopScreenStripHeight;
    out.hostBars = LayoutTopScreenVideoStrip({middleLeft, top, middleRight, chatTop});
    int chatRight = middleRight;
    // Narrow, the gift and horn bars are cut out of the middle column's right side. The chat gives
    // up 248 pixels for bars 245 wide, which leaves a gap of 3.
    if (!out.wide) {
        out.right.fansBar = {0, 0, 0, 0};
        out.right.giftBar = {middleRight - kTopScreenRightWidth, chatTop, middleRight, chatTop + 250};
        out.right.hornBar = {middleRight - kTopScreenRightWidth, chatTop + 249, middleRight, bottom};
        chatRight = middleRight - kTopScreenMiddleRightGap;
    }
    const int chatBottom = bottom - 79;
    // The split must learn the new height before LowerPaneHeight is read, or the panes would be
    // cut with the old proportion.
    split.OnChatAreaHeight(chatBottom - chatTop);
    out.chat = LayoutTopScreenChatPanes({middleLeft, chatTop, chatRight, chatBottom}, split.LowerPaneHeight());
    out.chatInput = {middleLeft, bottom - kTopScreenInputHeight, chatRight, bottom};
    return true;
}

RECT TopScreenPaintedStrip(const RECT& c, const RECT& g)
{
    // 101 is 46 + 56 - 1, the row where the centre column starts in LayoutTopScreen.
    const int top = c.top + 101;
    const int right = 3 * (kTopScreenHostBarWidth + 162) < Width(g) ? g.right - 249 : g.right - 1;
    return {g.left + 233, top, right, top + kTopScreenStripHeight};
}
