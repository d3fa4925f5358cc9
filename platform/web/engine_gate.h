// When the web engine may start (internal to platform/web). Starting it
// takes the UI thread for a while, so it waits until the first window the
// program shows is on the screen; a program that shows no window yet does
// not wait.
#pragma once

#include <functional>

namespace web {

// Runs start now when the engine may start, else once it may (in the order
// asked, one a turn of the message loop).
void WhenEngineMayStart(std::function<void()> start);

} // namespace web
