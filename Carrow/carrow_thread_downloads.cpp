// HTTP work of the worker: the updater, the settings files, the readme, the
// files the main program asks for, the program URL, Update.ini and the
// failed-login report. None is fetched or written yet.
#include "carrow_thread.h"

void CCarrowThread::OnFetchUpdater(WPARAM, LPARAM) {}
void CCarrowThread::OnFetchConfig(WPARAM, LPARAM) {}
void CCarrowThread::OnFetchReadme(WPARAM, LPARAM) {}
void CCarrowThread::OnDownloadFile(WPARAM, LPARAM) {}
void CCarrowThread::OnProgramUrl(WPARAM, LPARAM) {}

void CCarrowThread::FetchUpdater() {}
void CCarrowThread::WriteUpdateIni() {}
void CCarrowThread::ReportClientInfo(LONG) {}
void CCarrowThread::CancelDownloadThread() {}
