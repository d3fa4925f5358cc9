/*
 * Fills a WebSite with fixed HTML pages, built as strings when PutCommunityPages runs. Page gives
 * most of them a common frame and style. What depends on the request is filled in by script in the
 * browser, from the query string, so the stored text is the same for every visitor. Only the
 * button of the sign-in page has a script behind it; the other forms are there to be seen and send
 * nothing.
 */
#include "community_pages.h"

namespace fake {

namespace {

// This string and kShowParameters are built during static initialization, so PutCommunityPages
// must not be called from the static initializers of another source file.
const std::string kStyle = R"(<style>
  body { margin: 0; font: 13px "Microsoft YaHei", "Noto Sans CJK SC", sans-serif; color: #33475b; background: #f4f8fc; }
  header { background: linear-gradient(#4a9be8, #2b77cc); color: #fff; padding: 12px 18px; font-size: 16px; }
  main { padding: 16px 18px; }
  .card { background: #fff; border: 1px solid #d6e3f0; border-radius: 6px; padding: 14px 16px; margin-bottom: 12px; }
  label { display: inline-block; width: 84px; color: #5a6b7d; }
  input { width: 200px; padding: 5px 7px; border: 1px solid #b9cde2; border-radius: 3px; margin: 5px 0; }
  button { background: #2b77cc; color: #fff; border: 0; border-radius: 4px; padding: 7px 22px; font-size: 13px; }
  table { border-collapse: collapse; width: 100%; }
  td, th { border-bottom: 1px solid #e3ecf5; padding: 6px 4px; text-align: left; }
  .note { color: #8a98a8; font-size: 12px; }
  code { background: #eef4fa; padding: 1px 4px; border-radius: 3px; word-break: break-all; }
</style>)";

// The title appears both as the document title and in the header bar. Title, body and script go in
// as markup without escaping, so they must come from fixed text. The script stands after the main
// content because it looks up elements that have to exist when it runs; an empty one leaves out
// the script element.
std::string Page(const std::string& title, const std::string& body, const std::string& script = "")
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>" + kStyle +
           "</head><body><header>" + title + "</header><main>" + body + "</main>" +
           (script.empty() ? "" : "<script>" + script + "</script>") + "</body></html>";
}

// Shows the query's parameter values in elements with their names as ids,
// as text, never as markup.
const std::string kShowParameters = R"(
  var q = new URLSearchParams(location.search);
  document.querySelectorAll("[data-param]").forEach(function (e) { e.textContent = q.get(e.dataset.param) || ""; });
)";

// The network's sign-in: on "授权并登录" the browser goes to the redirect
// address with a code and the state, as the network would.
std::string AuthorizePage(const std::string& network)
{
    // kShowParameters has to come first, since it declares q, which the click handler reads. The
    // click does nothing unless redirect_uri is plain http to a numeric loopback host, with an
    // optional port and then a slash. The handler appends a question mark of its own, so the
    // redirect address must not carry a query already. A clock remainder of 12345 and the state
    // "s1" add "?code=fakecode12345&state=s1"; the number lies between 0 and 99999 and is not
    // padded.
    return Page(network + " 帐号登录",
                "<div class=\"card\"><p>使用 " + network + " 帐号登录 Ostrel 社区</p>"
                "<p><label>帐号</label><input value=\"tester\"></p><p><label>密码</label><input type=\"password\" "
                "value=\"ostrel123\"></p><p><button id=\"go\">授权并登录</button></p>"
                "<p class=\"note\">应用编号 <code data-param=\"client_id\"></code></p></div>",
                kShowParameters + R"(
  document.getElementById("go").onclick = function () {
    var target = q.get("redirect_uri") || "";
    if (!/^http:\/\/127\.\d+\.\d+\.\d+(:\d+)?\//.test(target)) return;
    location.href = target + "?code=fakecode" + encodeURIComponent(Date.now() % 100000) +
                    "&state=" + encodeURIComponent(q.get("state") || "");
  };)");
}

std::string CallbackPage(const std::string& network)
{
    // Shows the code and state that the sign-in page appended to the redirect address. The client
    // address in the note is only text; the page does not go there.
    return Page(network + " 登录回调",
                "<div class=\"card\"><p>已收到 " + network + " 的授权。</p>"
                "<p><label>code</label><code data-param=\"code\"></code></p>"
                "<p><label>state</label><code data-param=\"state\"></code></p>"
                "<p class=\"note\">社区页面将把帐号交回客户端：<code>://userthirdlogin</code></p></div>",
                kShowParameters);
}

} // namespace

void PutCommunityPages(WebSite& site)
{
    // Names the charset because the pages hold Chinese text as UTF-8.
    const std::string html = "text/html; charset=utf-8";
    // Written out in full instead of through Page, because it has no header bar: it fills its
    // window edge to edge and hides any overflow, so no scroll bars appear.
    site.Put("/login/ad.html",
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0;height:100%;overflow:hidden}"
             "body{background:linear-gradient(90deg,#2b77cc,#4a9be8 60%,#7cc0f5);color:#fff;"
             "font:15px 'Microsoft YaHei','Noto Sans CJK SC',sans-serif;display:flex;align-items:center;"
             "justify-content:center}b{font-size:20px;margin-right:10px}</style></head>"
             "<body><b>Ostrel 社区</b>唱歌、聊天、交朋友，精彩直播每一天</body></html>",
             html);
    // The data-param names are looked up exactly as spelled, "parterid" included. A changed
    // spelling here would leave the field empty, since a parameter that is not found is shown as
    // empty text.
    site.Put("/user/Qz/reg/index.htm",
             Page("免费注册",
                  "<div class=\"card\"><p><label>用户名</label><input placeholder=\"4-16位字母或数字\"></p>"
                  "<p><label>密码</label><input type=\"password\"></p><p><label>确认密码</label><input "
                  "type=\"password\"></p><p><label>昵称</label><input></p><p><label></label><button>立即注册</button></p>"
                  "</div><p class=\"note\">推广编号 <code data-param=\"parterid\"></code>，客户端 <code "
                  "data-param=\"clientid\"></code></p>",
                  kShowParameters),
             html);
    site.Put("/user/Forgot_mm.aspx",
             Page("找回密码", "<div class=\"card\"><p><label>用户名</label><input></p><p><label>邮箱</label><input>"
                              "</p><p><label></label><button>发送重置邮件</button></p></div>"),
             html);
    // One path serves two forms. With t=1 the script hides the profile card, shows the password
    // card and rewrites the header bar, while the document title stays as it was. Any other value,
    // or none, leaves the profile card showing. The ids in the markup and in the script have to
    // stay the same.
    site.Put("/user/Qz/updatename/default.aspx",
             Page("个人资料",
                  "<div class=\"card\" id=\"profile\"><p><label>昵称</label><input value=\"测试用户\"></p><p><label>"
                  "签名</label><input></p><p><label></label><button>保存</button></p></div><div class=\"card\" "
                  "id=\"password\" hidden><p><label>原密码</label><input type=\"password\"></p><p><label>新密码</label>"
                  "<input type=\"password\"></p><p><label></label><button>修改密码</button></p></div>",
                  R"(if (new URLSearchParams(location.search).get("t") === "1") {
    document.getElementById("profile").hidden = true;
    document.getElementById("password").hidden = false;
    document.querySelector("header").textContent = "修改密码";
  })"),
             html);
    // The balance is fixed text and does not change with what is typed below it.
    site.Put("/zjd/bxx/default.aspx",
             Page("保险箱", "<div class=\"card\"><p>保险箱余额：<b>12,000</b> 金币</p><p><label>存入</label><input>"
                            "</p><p><label>取出</label><input></p><p><label></label><button>确定</button></p></div>"),
             html);
    site.Put("/exchange/clientDefault.aspx",
             Page("兑换金豆", "<div class=\"card\"><p>当前金豆：<b>3,600</b></p><p><label>兑换数量</label><input>"
                              "</p><p><label></label><button>兑换</button></p></div>"),
             html);
    // The rooms and their head counts are fixed text too, and do not follow the rooms a fake
    // server holds.
    site.Put("/search2/onlineuserQz.html",
             Page("房间已满", "<div class=\"card\"><p>您要进入的房间人数已满，请稍后再试，或看看这些房间：</p>"
                              "<table><tr><th>房间</th><th>在线</th></tr><tr><td>Ostrel 大厅</td><td>128</td></tr>"
                              "<tr><td>K歌之王</td><td>96</td></tr></table></div>"),
             html);
    site.Put("/update/notes.html",
             Page("升级更新内容", "<div class=\"card\"><ul><li>登录框可记住多个帐号</li><li>支持 QQ 和微博帐号登录</li>"
                                  "<li>修正若干问题</li></ul></div>"),
             html);
    site.Put("/tbsm/bxx.html",
             Page("图标说明", "<div class=\"card\"><table><tr><th>图标</th><th>含义</th></tr><tr><td>皇冠</td><td>"
                              "房主</td></tr><tr><td>盾牌</td><td>管理员</td></tr><tr><td>红钻</td><td>VIP 会员"
                              "</td></tr></table></div>"),
             html);
    // The room owner's pages, opened over the room window for its room.
    site.Put("/room/QzManage/roommanager.aspx",
             Page("设置管理员",
                  "<div class=\"card\"><p>房间 <code data-param=\"roomid\"></code> 的管理员</p><table><tr><th>用户"
                  "</th><th>身份</th><th></th></tr><tr><td>小红(30000002)</td><td>管理员</td><td><button>取消</button>"
                  "</td></tr><tr><td>大刘(30000003)</td><td>副房主</td><td><button>取消</button></td></tr></table></div>"
                  "<div class=\"card\"><p><label>用户ID</label><code data-param=\"uid\"></code></p><p><label></label>"
                  "<button>添加管理员</button></p></div>",
                  kShowParameters),
             html);
    // Only the room number comes from the query; the user id is typed in here, whereas the
    // managers' page takes it from the uid parameter. The placeholder row spans three columns to
    // match the three header cells.
    site.Put("/room/QzManage/roombackusers.aspx",
             Page("黑名单",
                  "<div class=\"card\"><p>房间 <code data-param=\"roomid\"></code> 的黑名单</p><table><tr><th>用户"
                  "</th><th>加入时间</th><th></th></tr><tr><td colspan=\"3\" class=\"note\">黑名单中还没有用户</td></tr>"
                  "</table></div><div class=\"card\"><p><label>用户ID</label><input></p><p><label></label><button>"
                  "加入黑名单</button></p></div>",
                  kShowParameters),
             html);
    // The name field starts with the first sample room's name whatever roomid says; only the
    // number shown follows the query.
    site.Put("/roomimage.aspx",
             Page("修改房间的名字和图片",
                  "<div class=\"card\"><p><label>房间号</label><code data-param=\"roomid\"></code></p><p><label>房间名字"
                  "</label><input value=\"测试房间一\"></p><p><label>房间图片</label><input type=\"file\"></p><p><label>"
                  "</label><button>保存</button></p></div>",
                  kShowParameters),
             html);
    // Both networks use the same two page builders and differ in path and displayed name. Nothing
    // here ties a sign-in page to its callback page: the browser gets there only when the client
    // passes the callback's address as redirect_uri.
    site.Put("/oauth2.0/authorize", AuthorizePage("QQ"), html);
    site.Put("/oauth2/authorize", AuthorizePage("微博"), html);
    site.Put("/sns/qqBack.jsp", CallbackPage("QQ"), html);
    site.Put("/sns/sinaCallback.jsp", CallbackPage("微博"), html);
}

} // namespace fake
