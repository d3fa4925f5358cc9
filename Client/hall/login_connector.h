// Chooses a login server, starts the client login and the account logins,
// and starts the updater that a client-login result asks for.
#pragma once

#include "carrow.h"
#include "cstring.h"
#include "updater_launches.h"

#include <functional>
#include <vector>

class CCarrowSink;
class CWnd;

constexpr LONG kLoginServerPort = 1511;

class CLoginConnector {
public:
    // rand() unless a test gives its own pick.
    using RandomPick = std::function<int()>;
    // Starts Update.exe of the program folder with the parameters; what the
    // shell returns (32 or below: not started).
    using UpdaterStarter = std::function<INT_PTR(const CString& parameters, int show)>;

    CLoginConnector();

    void SetRandomPick(RandomPick pick) { m_random = std::move(pick); }
    void SetUpdaterStarter(UpdaterStarter starter) { m_startUpdater = std::move(starter); }
    void SetUpdaterStates(CUpdaterStates* states) { m_pUpdaters = states; }

    // The entries of Server.ini [LoginSrv] whose address stands in "(...)";
    // "0.0.0.0" alone when none does.
    static std::vector<CString> ReadServerList();
    static std::vector<CString> ParseServerList(const std::vector<CString>& entries);
    // The next server: a random one first, then each following in turn.
    CString ChooseServer(const std::vector<CString>& servers);

    // Returns 1.
    int Connect(CCarrow* carrow, CCarrowSink* sink, CWnd* window);
    // 0 when there is no Carrow object, else 1.
    int LoginByName(const CString& name, const CString& password);
    int LoginById(LONG id, const CString& password);
    void FetchServerValues();
    // Starts the updater for results 1 and 2; returns the result.
    int OnLoginResult(int result);

    int m_nFetched = 0;
    int m_nNextServer = -1;
    int m_nUpdateAvailable = 0;
    DWORD m_dwLocalIp = 0;
    LONG m_nLoginValue = 0;

private:
    CCarrow* m_pCarrow = nullptr;
    CCarrowSink* m_pSink = nullptr;
    CWnd* m_pWindow = nullptr;
    CUpdaterStates* m_pUpdaters = nullptr;
    RandomPick m_random;
    UpdaterStarter m_startUpdater;
};

// Update.exe of the program folder through the shell.
INT_PTR StartUpdaterProgram(const CString& parameters, int show);
