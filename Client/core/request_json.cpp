/*
 * Builds one JSON object as text with RapidJSON. The constructor opens the object, the member
 * functions append to it and return it for chaining, and Finish closes it and copies the text out,
 * so Finish comes once and last.
 */
#include "request_json.h"

#include "textconv.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

std::string Utf8Within(const CString& text, size_t maxBytes)
{
    std::string utf8 = WideToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    if (utf8.size() <= maxBytes)
        return utf8;
    // utf8[end] is the first byte to be dropped; if it is a continuation byte, the cut would split
    // a character, so end steps back to that character's first byte. With 3-byte characters and a
    // limit of 4, end goes from 4 to 3.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    utf8.resize(end);
    return utf8;
}

// writer is constructed on buffer, so buffer must stay declared before it.
struct RequestJson::Writer {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer{buffer};
};

RequestJson::RequestJson() : m_writer(std::make_unique<Writer>())
{
    m_writer->writer.SetIndent(' ', 4);
    m_writer->writer.StartObject();
}

// Defined here because unique_ptr needs the complete Writer type to delete it.
RequestJson::~RequestJson() = default;

RequestJson& RequestJson::Number(const char* key, LONG value)
{
    m_writer->writer.Key(key);
    m_writer->writer.Int(value);
    return *this;
}

RequestJson& RequestJson::Text(const char* key, const CString& value)
{
    return Bytes(key, Utf8Within(value, kMaxTextBytes));
}

RequestJson& RequestJson::Bytes(const char* key, std::string_view bytes)
{
    m_writer->writer.Key(key);
    m_writer->writer.String(bytes.data(), static_cast<rapidjson::SizeType>(bytes.size()));
    return *this;
}

std::string RequestJson::Finish()
{
    m_writer->writer.EndObject();
    return std::string(m_writer->buffer.GetString(), m_writer->buffer.GetSize());
}
