// Hands the client core the skin manager's theme, the screen and the main
// window (IUiServices), and the toolkit the UI text table's texts. Installed
// by the start-up before the settings load.
#pragma once

void InstallClientUiServices();
