// The program folder's own movies: the golden-egg program, the games bar's
// see-through Flash game (also a room game on the fake game site) and the
// gift show's star movie and the big-screen room's free-gift box.
#pragma once

#include <string>

namespace swf {

std::string GoldenEggMovie();
std::string BalloonMovie();
std::string StarsMovie();
std::string FreeStageMovie();

} // namespace swf
