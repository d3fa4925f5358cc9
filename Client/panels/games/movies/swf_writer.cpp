/*
 * Assembles an uncompressed SWF file in memory. Actions appends ActionScript bytecode for a stack
 * machine, each call returning the object so that calls chain in execution order. Movie turns
 * shapes, scripts and frames into tags, appended in call order, so what a frame is to show must be
 * added before ShowFrame. Bits packs the fields that are not whole bytes, and Bytes finally puts
 * the header before the tags and can be called again, as it changes nothing.
 */
#include "swf_writer.h"

#include <algorithm>

namespace swf {

namespace {

void U8(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF); }
// SWF integers are little-endian; U32 builds on the same order.
void U16(std::string& out, unsigned v)
{
    U8(out, v);
    U8(out, v >> 8);
}
void U32(std::string& out, uint32_t v)
{
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

// Packs values with the highest bit first, as SWF rectangles and shapes need, unlike the
// little-endian whole-byte fields.
class Bits {
public:
    void Put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = static_cast<uint8_t>((m_acc << 1) | ((value >> i) & 1));
            if (++m_used == 8)
                Flush();
        }
    }
    // Keeps the low count bits of the two's complement form, so count must be at least
    // SignedBits(value).
    void PutSigned(int32_t value, int count) { Put(static_cast<uint32_t>(value), count); }
    std::string Take()
    {
        if (m_used) {
            // The last byte is filled with zero bits on the right, since whatever follows starts
            // on a byte boundary.
            m_acc = static_cast<uint8_t>(m_acc << (8 - m_used));
            Flush();
        }
        // Moves the bytes out, so a Bits object is meant to be taken once.
        return std::move(m_out);
    }

private:
    void Flush()
    {
        m_out += static_cast<char>(m_acc);
        m_acc = 0;
        m_used = 0;
    }
    std::string m_out;
    uint8_t m_acc = 0;
    int m_used = 0;
};

// Bits a signed value needs.
int SignedBits(int32_t v)
{
    // n bits hold -(2^(n-1)) to 2^(n-1) - 1: 0 needs 1 bit, 1 needs 2, and 8560, a width of 428
    // pixels in twips, needs 15.
    int n = 1;
    while (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))
        ++n;
    return n;
}

void PutRect(Bits& bits, int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax)
{
    // The four values share one width, stored in 5 bits, so the largest of their needs decides.
    int n = std::max({SignedBits(xMin), SignedBits(xMax), SignedBits(yMin), SignedBits(yMax)});
    bits.Put(n, 5);
    bits.PutSigned(xMin, n);
    bits.PutSigned(xMax, n);
    bits.PutSigned(yMin, n);
    bits.PutSigned(yMax, n);
}

std::string Tag(unsigned code, const std::string& body)
{
    std::string out;
    // The low six bits hold the length, and 63 there announces a 32-bit length instead. Tag 9 with
    // 3 bytes becomes (9 << 6) | 3 = 0x0243.
    if (body.size() < 63) {
        U16(out, (code << 6) | static_cast<unsigned>(body.size()));
    } else {
        U16(out, (code << 6) | 0x3F);
        U32(out, static_cast<uint32_t>(body.size()));
    }
    return out + body;
}

std::string Text(const std::string& s) { return s + '\0'; }

} // namespace

Actions& Actions::Op(uint8_t code, const std::string& data)
{
    U8(m_bytes, code);
    // Codes from 0x80 up carry a 16-bit length and data; for lower codes data is ignored.
    if (code >= 0x80) {
        U16(m_bytes, static_cast<unsigned>(data.size()));
        m_bytes += data;
    }
    return *this;
}

// The leading byte is the type of the pushed value: 0 for a string, 7 for a 32-bit integer, 2 for
// null.
Actions& Actions::PushString(const std::string& s) { return Op(0x96, '\0' + Text(s)); }
Actions& Actions::PushNumber(int32_t n)
{
    std::string data(1, '\x07');
    U32(data, static_cast<uint32_t>(n));
    return Op(0x96, data);
}
Actions& Actions::PushNull() { return Op(0x96, std::string(1, '\x02')); }
Actions& Actions::GetVariable() { return Op(0x1C); }
Actions& Actions::GetMember() { return Op(0x4E); }
Actions& Actions::CallMethod() { return Op(0x52); }
Actions& Actions::Pop() { return Op(0x17); }
Actions& Actions::Add2() { return Op(0x47); }
Actions& Actions::Return() { return Op(0x3E); }
Actions& Actions::SetVariable() { return Op(0x1D); }
Actions& Actions::SetMember() { return Op(0x4F); }
// The constructor's argument count, 0 here, lies under the class name on the stack.
Actions& Actions::NewObject(const std::string& name) { return PushNumber(0).PushString(name).Op(0x40); }
// Takes the condition off the stack and, when true, jumps by bytes counted from the end of this
// action. To skip a block, pass the size of exactly the actions appended next.
Actions& Actions::If(int16_t bytes)
{
    std::string data;
    U16(data, static_cast<uint16_t>(bytes));
    return Op(0x9D, data);
}
Actions& Actions::Append(const Actions& more)
{
    m_bytes += more.Bytes();
    return *this;
}

Actions& Actions::FSCommand(const std::string& command, const std::string& args)
{
    return Op(0x83, Text("FSCommand:" + command) + Text(args)); // GetURL
}

Actions& Actions::FSCommandOfVariable(const std::string& command, const std::string& variable)
{
    // GetURL2 takes the target (the args) above the address.
    PushString("FSCommand:" + command).PushString(variable).GetVariable();
    return Op(0x9A, std::string(1, '\0'));
}

Actions& Actions::FSCommandOfVariables(const std::string& command, const std::vector<std::string>& variables,
                                       const std::string& separator)
{
    PushString("FSCommand:" + command);
    // Joins the values at run time. For a and b with "|": push a, add "|", push b, add, leaving
    // "a|b" as one string above the address.
    for (size_t i = 0; i < variables.size(); ++i) {
        PushString(variables[i]).GetVariable();
        if (i > 0)
            Add2();
        if (i + 1 < variables.size())
            PushString(separator).Add2();
    }
    // GetURL2 takes two values off the stack, so one must stand in for the arguments here too.
    if (variables.empty())
        PushString("");
    return Op(0x9A, std::string(1, '\0'));
}

Actions& Actions::DefineFunction(const std::vector<std::string>& params, const Actions& body)
{
    std::string data = Text("");
    U16(data, static_cast<unsigned>(params.size()));
    for (const std::string& p : params)
        data += Text(p);
    // The code size is a 16-bit field, so a body must stay below 65536 bytes.
    U16(data, static_cast<unsigned>(body.Bytes().size()));
    Op(0x9B, data);
    // The body follows the action and is not part of its data length; the code size above tells
    // the player where it ends.
    m_bytes += body.Bytes();
    return *this;
}

Actions& Actions::AddCallback(const std::string& name, const Actions& body, const std::vector<std::string>& params)
{
    // Arguments go on the stack last first, then their count, the object
    // and the method's name.
    DefineFunction(params, body);
    // The function left on the stack is the last argument; null is the object the callback runs
    // on. With the name that makes three.
    PushNull().PushString(name).PushNumber(3);
    PushString("flash").GetVariable().PushString("external").GetMember().PushString("ExternalInterface").GetMember();
    // The result of addCallback is dropped to keep the stack balanced.
    return PushString("addCallback").CallMethod().Pop();
}

Movie::Movie(int width, int height, int frameRate) : m_width(width), m_height(height), m_rate(frameRate)
{
    std::string attributes;
    U32(attributes, 0); // AVM1, no network flags
    // The file attributes must be the first tag, so the constructor writes them before anything
    // else can be added.
    m_tags += Tag(69, attributes);
}

void Movie::Background(uint8_t r, uint8_t g, uint8_t b)
{
    m_tags += Tag(9, std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)});
}

void Movie::Rectangle(int left, int top, int width, int height, Rgba fill, int depth)
{
    // Shape ids must be unique within the movie; the placement below refers to this one.
    const int id = m_nextId++;
    // SWF measures in twips, 20 to a pixel.
    const int x0 = left * 20, y0 = top * 20, w = width * 20, h = height * 20;
    std::string body;
    U16(body, id);
    Bits bounds;
    PutRect(bounds, x0, x0 + w, y0, y0 + h);
    body += bounds.Take();
    // One solid fill style with alpha (DefineShape3), no line styles.
    U8(body, 1);
    U8(body, 0x00);
    body += std::string{static_cast<char>(fill.r), static_cast<char>(fill.g), static_cast<char>(fill.b),
                        static_cast<char>(fill.a)};
    U8(body, 0);
    Bits shape;
    shape.Put(1, 4); // fill index bits
    shape.Put(0, 4); // line index bits
    // Move to the top left corner with fill style 1.
    shape.Put(0, 1);
    shape.Put(0, 1); // new styles
    shape.Put(0, 1); // line style
    shape.Put(1, 1); // fill style 1
    shape.Put(0, 1); // fill style 0
    shape.Put(1, 1); // move to
    const int moveBits = std::max(SignedBits(x0), SignedBits(y0));
    shape.Put(moveBits, 5);
    shape.PutSigned(x0, moveBits);
    shape.PutSigned(y0, moveBits);
    shape.Put(1, 1);
    // Four straight edges: right, down, left, up.
    auto edge = [&](bool vertical, int32_t delta) {
        // The field below stores n - 2 in 4 bits, so n runs from 2 to 17. An edge of 80 pixels is
        // 1600 twips, needs 12 bits and stores 10.
        const int n = std::max(SignedBits(delta), 2);
        shape.Put(1, 1); // edge
        shape.Put(1, 1); // straight
        shape.Put(n - 2, 4);
        shape.Put(0, 1); // not a general line
        shape.Put(vertical ? 1 : 0, 1);
        shape.PutSigned(delta, n);
    };
    // The four moves add up to zero, which closes the outline.
    edge(false, w);
    edge(true, h);
    edge(false, -w);
    edge(true, -h);
    shape.Put(0, 6); // end of shape
    body += shape.Take();
    m_tags += Tag(32, body);

    std::string place;
    // No matrix is given, because the shape's coordinates already contain its position on the
    // stage.
    U8(place, 0x02); // has character
    U16(place, depth);
    // The definition tag has to come before this placement. The depth sets the stacking, higher
    // ones in front, and must be free in the frame.
    U16(place, id);
    m_tags += Tag(26, place);
}

// The zero byte ends the action list.
void Movie::FrameScript(const Actions& actions) { m_tags += Tag(12, actions.Bytes() + '\0'); }

void Movie::ShowFrame()
{
    m_tags += Tag(1, {});
    // The header needs the number of frames, so it is counted along with the tags.
    ++m_frames;
}

std::string Movie::Bytes() const
{
    std::string head;
    Bits stage;
    PutRect(stage, 0, m_width * 20, 0, m_height * 20);
    head += stage.Take();
    // The rate is 8.8 fixed point; the shift puts whole frames in the high byte and leaves the
    // fraction 0.
    U16(head, m_rate << 8);
    U16(head, m_frames);
    std::string file = "FWS";
    U8(file, 8);
    const std::string body = head + m_tags + Tag(0, {});
    // The length counts the whole file, including the 8 bytes of signature, version and this
    // field.
    U32(file, static_cast<uint32_t>(8 + body.size()));
    return file + body;
}

} // namespace swf
