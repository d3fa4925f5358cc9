// A small writer of AVM1 Flash movies, for the demo movies and the tests: a stage, shapes of one
// colour with alpha, frames, and frame scripts built from a few actions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

// AVM1 byte code, appended action by action.
class Actions {
public:
    Actions& PushString(const std::string& s);
    Actions& PushNumber(int32_t n);
    Actions& PushNull();
    Actions& GetVariable();
    Actions& GetMember();
    Actions& CallMethod();
    Actions& Pop();
    Actions& Add2();
    Actions& Return();
    Actions& SetVariable();
    Actions& SetMember();
    // new <name>() with no arguments, left on the stack.
    Actions& NewObject(const std::string& name);
    // Skips the next `bytes` bytes of actions when the value on the stack is true.
    Actions& If(int16_t bytes);
    Actions& Append(const Actions& more);
    // fscommand(command, args) with texts known now.
    Actions& FSCommand(const std::string& command, const std::string& args);
    // fscommand(command, <the variable's value>).
    Actions& FSCommandOfVariable(const std::string& command, const std::string& variable);
    // fscommand(command, <the variables' values joined by the separator>).
    Actions& FSCommandOfVariables(const std::string& command, const std::vector<std::string>& variables,
                                  const std::string& separator);
    // An anonymous function left on the stack.
    Actions& DefineFunction(const std::vector<std::string>& params, const Actions& body);
    // flash.external.ExternalInterface.addCallback(name, null, <function on the stack>).
    Actions& AddCallback(const std::string& name, const Actions& body, const std::vector<std::string>& params);
    const std::string& Bytes() const { return m_bytes; }

private:
    Actions& Op(uint8_t code, const std::string& data = {});
    std::string m_bytes;
};

struct Rgba {
    uint8_t r, g, b, a;
};

class Movie {
public:
    Movie(int width, int height, int frameRate = 12);
    void Background(uint8_t r, uint8_t g, uint8_t b);
    // A filled rectangle in pixels, placed at the given depth.
    void Rectangle(int left, int top, int width, int height, Rgba fill, int depth);
    void FrameScript(const Actions& actions);
    void ShowFrame();
    // The whole file: uncompressed, SWF version 8.
    std::string Bytes() const;

private:
    int m_width, m_height, m_rate, m_frames = 0, m_nextId = 1;
    std::string m_tags;
};

} // namespace swf
