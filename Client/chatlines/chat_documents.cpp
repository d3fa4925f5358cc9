// The three documents the chat panes load. The pieces are fixed texts; the
// program folder is the one variable, concatenated (never formatted).
#include "chat_documents.h"

#include "chat_pane.h"

namespace {

// Has no closing bracket: the next piece starts with it, so kH1 or kK1 must follow directly. The
// raw strings let quotes and backslashes stand unescaped.
const char16_t kDocType[] = uR"doc(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd")doc";

// Opens the style block and leaves it open. Pieces placed between this one and kH3 must therefore
// be style rules and nothing else.
const char16_t kH1[] = uR"doc(><html><head><meta http-equiv="Content-Type" content="text/html; charset=utf8"/><style>*{ padding:0; margin:0; list-style:none; font-family:宋体; font-size:13px; color:#000; line-height:21px;}body{background:#f0f8ff; padding:5px 3px;}.fjgg{ color:#ff1e00;}.xtts01{ color:#ff1e00;}.xtts02{ color:#ff6464;}.xtts03{ color:#000;}.name01{color:#ff007e; text-decoration:underline;}.name02{color:#7e29be; text-decoration:underline;}.img{margin-right:5px;}.strong01{color:#5aad00;}.strong02{color:#004d7e;}.say{ color:#000000;}.say span{ color:#000000; }.text img{ vertical-align:middle;}.text{ font-size:12px; font-family:宋体; line-height:20px; color:#f00;})doc";

const char16_t kH2[] = uR"doc(.tipx{ width:505px; height:39px; margin:8px 0 0 7px;color:#FFFF00; line-height:22px;  font-family:微软雅黑，宋体; font-size:14px; font-weight:bolder; text-align:center;}.tip10{ float:left; width:40px; padding:10px 0 0 55px; color:#FFFF00;}.tip50{ float:left; width:60px; padding:10px 0 0 20px; color:#FFFF00;}.tip100{ float:left; width:40px; padding:10px 0 0 32px; color:#FFFF00;}.tip_zong{ float:left; font-size:12px; line-height:14px; width:190px; padding:6px 0 0 2px; font-weight:normal; color:#fcffb0;}.tip_zong strong{ color:#FFFF00; line-height:14px;})doc";

// Closes the style block, so it comes after kH2 and kH4 and before the script.
const char16_t kH3[] = uR"doc(.car{font-size:12px; font-family:Arial,Verdana, Helvetica, sans-serif; color:#666666;}.car_left{ float:left; width:150px; margin-bottom:5px; padding-left:10px;}.car_right{ float:left; padding:30px 0 0 8px; width:320px;}.money01{ line-height:23px; text-align:left; color:#e60289;filter:glow(color=fffc00,strength=3); font-weight:bolder;  text-indent:5px;}.money01 span{ background: #FFFFCC; color: #339900 ; border:1px solid #FFCC66; padding:1px 5px;}.price01{color:#686868; height:23px; line-height:23px;text-align: left; text-indent:5px; margin-top:1px;}</style>)doc";

const char16_t kH4[] = uR"doc(.xtgb{ margin:5px 7px; padding:3px 7px 1px;color:#ff5400; font-weight:bolder; line-height:18px;  font-family:微软雅黑，宋体; font-size:12px; background:#fef9e7; border:1px double #e7dea6;}.xtgb span{ color:#0099ff;}.xtgb a{ color:#0099ff; text-decoration:underline;})doc";

// Opens the script block that kB1 closes. WatchTest greys a span and clears its onclick, so that
// it cannot be clicked again; ApplyTest only recolours. Its green is that of .strong01 in kH1.
const char16_t kS1[] = uR"doc(<script type="text/javascript"> function WatchTest(spanwatch) { document.getElementById(spanwatch).style.color = "#888888"; document.getElementById(spanwatch).style.textDecoration = "none"; document.getElementById(spanwatch).style.cursor = "default"; document.getElementById(spanwatch).onclick = ""; } function ApplyTest(spanapply) { document.getElementById(spanapply).style.color = "#5AAD00"; } )doc";

// Older Internet Explorer does not find a div by its name attribute with getElementsByName, so an
// empty result leads to a walk over all elements of the tag.
const char16_t kS2[] = uR"doc(function getElementsByName2(tag,name){var returns=document.getElementsByName(name);if(returns.length>0)return returns;returns=new Array();var e=document.getElementsByTagName(tag);for(var i=0;i<e.length;i++){if(e[i].getAttribute("name")==name){returns[returns.length]=e[i];}}return returns;})doc";

// Status 1 hides every div named notme and any other value shows them. It calls
// getElementsByName2, so kS2 must go into the same document.
const char16_t kS3[] = uR"doc(function ChangeState(status){var x=getElementsByName2("div","notme");var i=0;if(status == 1){for(i;i<x.length;i++){x[i].style["display"] = "none";}}else{for(i;i<x.length;i++){x[i].style["display"] = "block";}}})doc";

// Closes the script and the head and leaves the body empty. A right click is passed to the program
// through window.external.
const char16_t kB1[] = uR"doc(</script></head><body oncontextmenu="window.external.Menu()" scroll-y="no" scroll-x="no"></body>)doc";

// Takes the place of kH1 in the chat bar: it too closes the doctype and leaves the style block
// open.
const char16_t kK1[] = uR"doc(><head><meta http-equiv="Content-Type" content="text/html; charset=utf8"/><style>*{ padding:0; margin:0; list-style:none; font-family:宋体; font-size:13px; color:#000; line-height:23px;}body{background:#f8f4fb; padding:5px 5px;}.fjgg{ color:#ff1e00;}.xtts01{ color:#ff1e00;}.xtts02{ color:#ff6464;}.xtts03{ color:#000;}.name01{color:#ff007e; }.name02{color:#c807d9;}.img{margin-right:5px;}.strong01{color:#00c61c;}.strong02{color:#004d7e;}.say{ color:#000000;}.say span{ color:#000000; }.text img{ vertical-align:middle;}.text{ font-size:12px; font-family:宋体; line-height:20px; color:#f00;}.text01{ width: 97%; height:auto; margin:0 0 0 3px; font-size:12px; font-family:宋体; line-height:20px; color:#f00; })doc";

// Stops inside a url so that the program folder can follow, and the next piece resumes with Skins.
// The folder must bring its own trailing backslash.
const char16_t kK2_0[] = uR"doc(.text01_top_r{ width: 20px; height:2px; background: url(')doc";

const char16_t kK2_1[] = uR"doc(Skins\CorvixClient\Main\hornbar_sysmsg_top.gif') right no-repeat; font-size:0px; line-height:0;}.text01_top_l{ width:5px; height:2px; background: url(')doc";

const char16_t kK2_2[] = uR"doc(Skins\CorvixClient\Main\hornbar_sysmsg_top.gif') left no-repeat;font-size:0px; line-height:0;}.text01_top_cen{ width:100%; height:2px; background:#fbf7e5; border-top:1px solid #eec7b4;font-size:0px; line-height:0;}.text01_bottom_l{ width:5px; height:10px; background: url(')doc";

const char16_t kK2_3[] = uR"doc(Skins\CorvixClient\Main\hornbar_sysmsg_bottom.gif') left no-repeat;font-size:0px; line-height:0;}.text01_bottom_r{ width:80px; height:10px; background: url(')doc";

const char16_t kK2_4[] = uR"doc(Skins\CorvixClient\Main\hornbar_sysmsg_bottom.gif') -133px 0 no-repeat;font-size:0px; line-height:0;}.text01_bottom_cen{ width: auto; height:10px; background: url(')doc";

const char16_t kK2_5[] = uR"doc(Skins\CorvixClient\Main\hornbar_sysmsg_bottom_center.gif') repeat-x;font-size:0px; line-height:0;}.text01_cen{ width: 100%%; height: auto; padding:3px 4px; background: #fbf7e5; border-left:1px solid #eec7b4;border-right:1px solid #eec7b4;}.text01_cen a{ color:#3366FF; text-decoration:underline;}.system a{color:#aaff88; text-decoration:underline;})doc";

// The same two functions as kS1, but with the green of .strong01 in kK1; a document takes one or
// the other.
const char16_t kK3[] = uR"doc(<script type="text/javascript"> function WatchTest(spanwatch) { document.getElementById(spanwatch).style.color = "#888888"; document.getElementById(spanwatch).style.textDecoration = "none"; document.getElementById(spanwatch).style.cursor = "default"; document.getElementById(spanwatch).onclick = ""; } function ApplyTest(spanapply) { document.getElementById(spanapply).style.color = "#00c61c"; } )doc";

// Unlike kB1, this body scrolls down when it is full and breaks long words instead of growing
// sideways.
const char16_t kK4[] = uR"doc(</script></head><body oncontextmenu="window.external.Menu()" scroll-x="no" scroll-y="no" style="overflow-y:auto;word-break:break-all;"></body>)doc";

CString ChatBarStyles(const CString& appPath)
{
    // Six pieces enclose five copies of the folder, one for each picture address.
    CString text(kK2_0);
    text += appPath;
    text += kK2_1;
    text += appPath;
    text += kK2_2;
    text += appPath;
    text += kK2_3;
    text += appPath;
    text += kK2_4;
    text += appPath;
    text += kK2_5;
    return text;
}

} // namespace

// Leaves out kS2 and kS3, so ChangeState does not exist here and ApplyChatFilter has nothing to
// call in this document.
CString PublicChatDocument()
{
    return CString(kDocType) + kH1 + kH2 + kH3 + kS1 + kB1;
}

CString PrivateChatDocument()
{
    // The leading CString makes each + a string join; two bare arrays could not be added.
    return CString(kDocType) + kH1 + kH2 + kH4 + kH3 + kS1 + kS2 + kS3 + kB1;
}

CString ChatBarDocument(const CString& appPath)
{
    return CString(kDocType) + kK1 + ChatBarStyles(appPath) + kH2 + kH4 + kH3 + kK3 + kS2 + kS3 + kK4;
}

// Wraps a line so that ChangeState can find it by the name. The starting style matches the filter
// in force, so a line added while others are hidden arrives hidden too.
CString WrapNotMe(const CString& line, DWORD othersVisible)
{
    CString open(othersVisible == 1 ? u"<div name=\"notme\">" : u"<div name=\"notme\" style=\"display:none;\">");
    return open + line + u"</div>";
}

// Status 1 gives 0 and every other status 1, the same split ChangeState makes.
DWORD OthersVisibleForStatus(int status)
{
    return status == 1 ? 0 : 1;
}

void ApplyChatFilter(IChatPane& pane, int status, DWORD& othersVisible)
{
    // The flag serves lines still to be wrapped, the script those already in the pane, so both
    // must change together. For status 1 the flag becomes 0 and the script gets the text 1, which
    // its loose == still matches.
    othersVisible = OthersVisibleForStatus(status);
    pane.CallScript(u"ChangeState", CString(FormatText(u"%d", status)));
}
