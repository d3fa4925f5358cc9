// The main window as the room windows see it (the room host): installed
// while a main window exists, so that a room window finds its hall.
#pragma once

class CMainFrameDlg;

// Null uninstalls: the room windows then ask the application's window.
void InstallMainRoomHost(CMainFrameDlg* main);
