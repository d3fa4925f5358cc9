// A window's child by control id, as the class its parent made it of: tests
// read and drive a window's parts the way the window itself reaches them.
#pragma once

#include "cwnd.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

// Null when the parent has no such child (or one of another class).
template <class T>
T* FindChild(const CWnd& parent, int id)
{
    return dynamic_cast<T*>(parent.GetDlgItem(id));
}

// The child that must be there: a test fails at once without it.
template <class T>
T& ChildWindow(const CWnd& parent, int id)
{
    if (T* child = FindChild<T>(parent, id))
        return *child;
    throw std::logic_error("no child " + std::to_string(id) + " of class " + typeid(T).name());
}
