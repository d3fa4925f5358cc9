// The library as the client loads it: registering the main window, the
// class object, and what each page call sends the window it finds.
#include "exe_client.h"

#include "bridge_texts.h"
#include "copydata.h"
#include "cross_process_window.h"
#include "scoped_runtime_folder.h"
#include "window_handles.h"
#include "window_table.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <vector>

using namespace skelder;

namespace {

// A copy of one WM_COPYDATA message, made because the sender's data is valid only while the
// message is being handled.
struct Received {
    DWORD code;
    DWORD bytes;
    std::u16string text;
};

// Loads the library, looks up its three exported functions and opens a window that records what
// the library sends. The window plays the client: a test registers it through setAppWnd, calls the
// page's object and reads the messages with Take().
class LoadedBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved symbol fail the load here and not at a later call.
        m_library = ::dlopen(OSTREL_SKELDER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << ::dlerror();
        setAppWnd = reinterpret_cast<SetAppWndFunction>(::dlsym(m_library, "SetAppWnd"));
        getClassObject = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(m_library, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllServerFunction>(::dlsym(m_library, "DllCanUnloadNow"));
        ASSERT_TRUE(setAppWnd && getClassObject && canUnloadNow);
        m_window = std::make_unique<CCrossProcessWindow>(AllocateWindowHandle(), u"CZWPeldraFrame",
                                                          [this](UINT message, WPARAM, LPARAM l) -> LRESULT {
            if (message != WM_COPYDATA)
                return 0;
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(l);
            std::lock_guard<std::mutex> lock(m_lock);
            // The text is read up to its NUL and cbData is kept beside it, so a test can check
            // both.
            m_received.push_back({static_cast<DWORD>(data->dwData), data->cbData,
                                  std::u16string(static_cast<const char16_t*>(data->lpData))});
            return 1;
        });
    }
    void TearDown() override
    {
        // The window goes first: its procedure uses m_lock and m_received, which are declared
        // after m_window and so would be destroyed before it.
        m_window.reset();
        if (m_library)
            ::dlclose(m_library);
        ::shm_unlink(CAppWindowTable::SharedName().c_str());
    }
    std::vector<Received> Take()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Empties the list, so the next call returns only what came later.
        return std::exchange(m_received, {});
    }

    ScopedRuntimeFolder m_runtime; // before the library: its table lives in this folder
    void* m_library = nullptr;
    SetAppWndFunction setAppWnd = nullptr;
    DllGetClassObjectFunction getClassObject = nullptr;
    DllServerFunction canUnloadNow = nullptr;
    std::unique_ptr<CCrossProcessWindow> m_window;
    std::mutex m_lock;
    std::vector<Received> m_received;
};

} // namespace

TEST_F(LoadedBridge, PageCallsReachTheRegisteredWindowAsCopyData)
{
    EXPECT_EQ(setAppWnd(AllocateWindowHandle()), 0); // no process has it
    ASSERT_EQ(setAppWnd(m_window->Window()), 1);

    const ExeClientClassObject* factory = nullptr;
    EXPECT_EQ(getClassObject(u"{00000000-0000-0000-0000-000000000000}", &factory), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(getClassObject(u"{5b1e7c42-9a3d-4f06-b8e1-2d7c4a90f315}", &factory), S_OK);
    // The library may be unloaded while no object exists: S_OK here, S_FALSE once one is created,
    // S_OK again after its release.
    EXPECT_EQ(canUnloadNow(), S_OK);
    IExeClient* client = factory->CreateInstance();
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    const std::u16string ip = u"127.0.0.1", url = u"rtmp://127.0.0.1/live", login = u"zwlive://userlogin?name=61";
    // The length 8 does not cut the nine-character address, which arrives whole below.
    EXPECT_EQ(client->EnterRoom(12, 3456, &ip, 8), S_OK);
    EXPECT_EQ(client->SetPlayUrl(&url, 0), S_OK);
    EXPECT_EQ(client->AddPlayUrl(&url, 1000), S_OK);
    EXPECT_EQ(client->NotifyClient(&login, 14), S_OK);
    // A negative length sends nothing and still returns S_OK, as does the address with an extra
    // key below: six calls, four messages.
    EXPECT_EQ(client->NotifyClient(&login, -1), S_OK);
    const std::u16string spoofed = u"1.2.3.4&port=1";
    EXPECT_EQ(client->EnterRoom(1, 2, &spoofed, 14), S_OK);

    const std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].code, COPYDATA_ENTER_ROOM);
    EXPECT_EQ(got[0].text, u"zwlive://EnterRoom/?chnlid=12&roomid=3456&ip=127.0.0.1");
    // 54 UTF-16 units of two bytes each and the NUL: 110 bytes.
    EXPECT_EQ(got[0].bytes, 2u * 54 + 2);
    EXPECT_EQ(got[1].code, COPYDATA_PLAY_URL);
    EXPECT_EQ(got[1].bytes, 2u);
    EXPECT_EQ(got[2].code, COPYDATA_ADD_PLAY_URL);
    EXPECT_EQ(got[2].text, url);
    EXPECT_EQ(got[3].code, COPYDATA_NOTIFY);
    EXPECT_EQ(got[3].text, u"zwlive://userl");

    factory->Release(client);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(LoadedBridge, WithNoClientRegisteredNothingIsSent)
{
    const ExeClientClassObject* factory = nullptr;
    // The class object is also found under its ProgID, not just by class id.
    ASSERT_EQ(getClassObject(kExeClientProgId, &factory), S_OK);
    IExeClient* client = factory->CreateInstance();
    const std::u16string url = u"rtmp://x";
    EXPECT_EQ(client->SetPlayUrl(&url, 8), S_OK);
    EXPECT_TRUE(Take().empty());
    // Released before TearDown unloads the library that holds the object's code.
    factory->Release(client);
}
