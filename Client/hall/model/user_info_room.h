// What the main window's own-user panel asks of the open room window: the
// identity switch goes through the room server while the room has one.
#pragma once

class IUserInfoRoom {
public:
    virtual int HasServerAddress() const = 0;
    virtual void OnInvisible() = 0;

protected:
    ~IUserInfoRoom() = default;
};
