#include "start_download.h"

#include "global_data.h"
#include "paths.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

bool IsUrl(const CString& text)
{
    return text.Find(u"://") > 0 && (text.Left(7).MakeLower() == u"http://" || text.Left(8).MakeLower() == u"https://");
}

} // namespace

void CStartDownload::Start()
{
    const CString url(g_GlobalData.JDLink);
    if (!IsUrl(url))
        return;
    HttpRequestInfo request;
    request.Url = url;
    // A file left by an earlier start is resumed from its length; the
    // server's answer decides whether the data is appended or replaces it.
    std::error_code error;
    const auto length = std::filesystem::file_size(NativePath(CString(g_GlobalData.JDPath)), error);
    if (!error)
        request.ResumeOffset = static_cast<int>(length);
    m_downloads.NewTask(request);
}

void CStartDownload::OnUrlDownloadDone(CHttpDownloadTask* task)
{
    const HttpResponseInfo& response = task->GetResponse();
    std::unique_ptr<BYTE[]> data;
    int length = 0;
    task->TakeReceivedData(data, length);
    // Asked to resume past its end, the server says the file is complete.
    if (response.StatusCode == 416 && task->GetRequest().ResumeOffset > 0) {
        m_bDone = true;
        return;
    }
    const bool partial = response.StatusCode == 206;
    const bool whole = response.StatusCode >= 200 && response.StatusCode < 300 && !partial;
    if (!response.ReadResult || (!partial && !whole))
        return;
    const CString name(g_GlobalData.JDPath);
    const std::string path = partial ? NativeModifyPath(name) : NativeWritePath(name);
    std::FILE* file = std::fopen(path.c_str(), partial ? "ab" : "wb");
    if (!file)
        return;
    if (length > 0)
        std::fwrite(data.get(), 1, static_cast<size_t>(length), file);
    std::fclose(file);
    m_bDone = true;
}
