// The client's process-wide objects, built in this order before start-up
// runs: the UI text table, the global data object, the received-message
// store.
#include "global_data.h"
#include "language_table.h"
#include "recv_msg_store.h"
#include "text_utils.h"

CLanguageTable g_LanguageTable;
CGlobalData g_GlobalData;
CRecvMsgStore g_RecvMsgStore;

CString GetVersionText()
{
    return GetVersionText(g_GlobalData.ClientVersion);
}
