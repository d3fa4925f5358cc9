#include "demo_movies.h"

#include "swf_writer.h"

namespace swf {

// The golden egg: a red stage with a golden egg on a tray. The client's
// getSign call starts it: the first smash asks the game's server (the
// client's "/server/" path) with the sign and reports the server's signed
// result as it came; a press on the stage smashes again. quit() leaves.
std::string GoldenEggMovie()
{
    swf::Movie movie(428, 300);
    movie.Background(0x9A, 0x1B, 0x1B);
    movie.Rectangle(0, 0, 428, 40, {0xC8, 0x2A, 0x20, 0xFF}, 1);
    movie.Rectangle(174, 90, 80, 110, {0xF5, 0xC0, 0x2A, 0xFF}, 2);
    movie.Rectangle(186, 100, 24, 40, {0xFF, 0xE8, 0x8A, 0xFF}, 3);
    movie.Rectangle(134, 200, 160, 18, {0x6B, 0x3A, 0x10, 0xFF}, 4);
    movie.Rectangle(40, 250, 348, 28, {0xF5, 0xC0, 0x2A, 0xC0}, 5);
    // _root.smash(): lv = new LoadVars(); lv.onData = report; lv.load(address + sign).
    Actions report = Actions().FSCommandOfVariable("gd_showresult", "src");
    Actions smash;
    smash.PushString("_root").GetVariable().PushString("lv").NewObject("LoadVars").SetMember();
    smash.PushString("_root").GetVariable().PushString("lv").GetMember().PushString("onData");
    smash.DefineFunction({"src"}, report).SetMember();
    smash.PushString("/server/zjd/smash.aspx?sign=").PushString("_root").GetVariable().PushString("sign").GetMember();
    smash.Add2().PushNumber(1).PushString("_root").GetVariable().PushString("lv").GetMember();
    smash.PushString("load").CallMethod().Pop();
    Actions script;
    script.PushString("_root").GetVariable().PushString("smash").DefineFunction({}, smash).SetMember();
    script.PushString("_root").GetVariable().PushString("onMouseDown").PushString("_root").GetVariable();
    script.PushString("smash").GetMember().SetMember();
    // getSign(s): keeps the sign; the first call smashes.
    Actions first;
    first.PushString("_root").GetVariable().PushString("started").PushNumber(1).SetMember();
    first.PushNumber(0).PushString("_root").GetVariable().PushString("smash").CallMethod().Pop();
    Actions getSign;
    getSign.PushString("_root").GetVariable().PushString("sign").PushString("s").GetVariable().SetMember();
    getSign.PushString("_root").GetVariable().PushString("started").GetMember();
    getSign.If(static_cast<int16_t>(first.Bytes().size())).Append(first).PushString("ok").Return();
    script.AddCallback("getSign", getSign, {"s"});
    // A result handed in whole, reported as the movie reports its own.
    script.AddCallback("showResult", swf::Actions().FSCommandOfVariable("gd_showresult", "x").PushString("ok").Return(),
                       {"x"});
    script.AddCallback("quit", swf::Actions().FSCommand("zjd_exit", "").PushNull().Return(), {});
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// The games bar's Flash game: balloons floating over the room, see-through
// around them.
std::string BalloonMovie()
{
    swf::Movie movie(320, 240);
    movie.Background(0, 0, 0);
    movie.Rectangle(40, 40, 60, 80, {0xE8, 0x3A, 0x5A, 0xD0}, 1);
    movie.Rectangle(130, 70, 60, 80, {0x3A, 0x9A, 0xE8, 0xD0}, 2);
    movie.Rectangle(220, 30, 60, 80, {0xF0, 0xB0, 0x20, 0xD0}, 3);
    movie.Rectangle(0, 200, 320, 40, {0x20, 0x20, 0x20, 0x60}, 4);
    swf::Actions script;
    script.AddCallback("CallMeFromApplication", swf::Actions().PushString("ok").Return(), {"x"});
    script.AddCallback("quit", swf::Actions().FSCommand("zjd_exit", "").PushNull().Return(), {});
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// The gift show's stars; it tells what showGiftFlash brought.
std::string StarsMovie()
{
    swf::Movie movie(400, 260);
    movie.Background(0, 0, 0);
    const int stars[][2] = {{60, 40}, {180, 20}, {300, 60}, {120, 150}, {250, 170}, {340, 200}};
    int depth = 1;
    for (const auto& s : stars) {
        movie.Rectangle(s[0], s[1] + 8, 28, 12, {0xFF, 0xD7, 0x3A, 0xE0}, depth++);
        movie.Rectangle(s[0] + 8, s[1], 12, 28, {0xFF, 0xD7, 0x3A, 0xE0}, depth++);
    }
    swf::Actions script;
    const std::vector<std::string> args = {"picture", "a", "count", "b", "sender", "receiver", "partner"};
    script.AddCallback("showGiftFlash",
                       swf::Actions().FSCommandOfVariables("showGiftFlash", args, "|").PushString("ok").Return(), args);
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// A gift box with a ribbon on a see-through stage; the room's Flash host
// draws the number of free gifts over it.
std::string FreeStageMovie()
{
    swf::Movie movie(85, 70);
    movie.Rectangle(22, 30, 42, 30, {0xE8, 0x40, 0x70, 0xFF}, 1);
    movie.Rectangle(18, 22, 50, 10, {0xF0, 0x60, 0x90, 0xFF}, 2);
    movie.Rectangle(39, 22, 8, 38, {0xFF, 0xD7, 0x3A, 0xFF}, 3);
    movie.Rectangle(30, 14, 10, 8, {0xFF, 0xD7, 0x3A, 0xFF}, 4);
    movie.Rectangle(46, 14, 10, 8, {0xFF, 0xD7, 0x3A, 0xFF}, 5);
    movie.ShowFrame();
    return movie.Bytes();
}

} // namespace swf
