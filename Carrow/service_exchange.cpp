/*
 * Decides what to send and what to report for one service exchange, without touching a socket.
 * Begin stores the values, OpenRequest builds the first packet from them, Opened records whether
 * it went out, and OnFrame turns the server's frame into packets and an optional reply. The
 * session number taken from a frame is kept for the packets that follow.
 */
#include "service_exchange.h"

#include "byte_order.h"
#include "codec/hall_command.h"

namespace {

constexpr LONG kFirstForm = 29954;
constexpr LONG kSecondForm = 29955;

// Reads of the frame; what lies past its end reads as 0.
struct FrameView {
    const BYTE* bytes;
    size_t length;
    LONG I32(size_t at) const { return at + 4 <= length ? GetLE32(bytes + at) : 0; }
    WORD U16(size_t at) const { return at + 2 <= length ? GetLE16(bytes + at) : 0; }
    // Sign-extended: 0xFFFF reads as -1.
    LONG I16(size_t at) const { return static_cast<SHORT>(U16(at)); }
};

} // namespace

bool CServiceExchange::Begin(const ServiceRequestValues& values, bool connected)
{
    // An exchange left open on a line that has dropped does not block a new one.
    if (m_open && connected)
        return false;
    m_values = values;
    m_values.c = static_cast<WORD>(values.c); // a 16-bit value
    return true;
}

std::vector<BYTE> CServiceExchange::OpenRequest(LONG userId) const { return BuildServiceOpen(userId, m_values.text); }

CServiceExchange::Step CServiceExchange::OnFrame(const BYTE* frame, size_t length, LONG userId)
{
    Step step;
    FrameView f{frame, length};
    const ServiceRequestValues& v = m_values;
    switch (f.I32(4)) {
    case ToWord(HallCommand::ServiceOpen):
        if (f.I32(56) == 0) {
            m_session = f.I32(52);
            if (v.a != 0)
                step.sends.push_back(BuildServiceSend(userId, m_session, v));
        } else {
            // Refused: the reply returns the request's own values with the word at 52 added.
            step.reply = Reply{v.d != 0, v.a, v.b, v.d, v.c, f.I32(52)};
        }
        break;
    case ToWord(HallCommand::ServiceReply): {
        const LONG inner = f.I32(56);
        if (inner != kFirstForm && inner != kSecondForm)
            break;
        // No reply in this case, and the close below carries -1 as its session.
        if (f.U16(46) == 0)
            m_session = -1;
        else if (inner == kFirstForm)
            step.reply = Reply{1, f.I32(64), f.I32(72), 0, f.I16(62), f.I32(68)};
        else
            step.reply = Reply{1, f.I32(64), f.I32(84), f.I32(68), f.I16(62), f.I32(88)};
        break;
    }
    default:
        break;
    }
    m_open = false;
    // Added last, so it follows any service send and uses the session as this frame left it.
    step.sends.push_back(BuildServiceClose(userId, m_session));
    return step;
}
