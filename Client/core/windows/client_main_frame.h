// What the application object needs of the main window, which lives in the
// hall code above this library: made by a factory the start-up passes in.
#pragma once

#include "cwnd.h"

#include <functional>
#include <memory>

class IClientMainFrame {
public:
    virtual ~IClientMainFrame() = default;
    virtual CWnd* FrameWindow() = 0;
    // Modeless, without a parent, from the main window's template.
    virtual BOOL CreateFrame() = 0;
    virtual void StartLogin() = 0;
    virtual void IncrementStartCount() = 0;
};

using MainFrameFactory = std::function<std::unique_ptr<IClientMainFrame>()>;
