#include "web_side.h"

#include "community_pages.h"
#include "game_pages.h"
#include "hall_pages.h"
#include "manifest_writer.h"
#include "sample_accounts.h"
#include "sample_community.h"
#include "web_site.h"

#include <cstdlib>

namespace {

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class WebSide : public FakeSide {
public:
    const char* Name() const override { return "web"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Web side (HTTP):\n"
               "  --web-port N           the community web host: pages, program URLs (default 8080)\n"
               "  --update-port N        the update server: manifests with nothing to update (default 8085)\n"
               "  --report-port N        takes failed-login reports (default 802; skipped when it cannot listen)\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        uint16_t* port = name == "--web-port"      ? &m_webPort
                         : name == "--update-port" ? &m_updatePort
                         : name == "--report-port" ? &m_reportPort
                                                   : nullptr;
        if (!port)
            return false;
        TakePortOption(name, value, *port, error);
        fake::SetSampleWebPort(m_webPort);
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_web = std::make_unique<fake::WebSite>(host, m_webPort);
        if (!m_web->listening()) {
            error = "cannot listen on " + host + ":" + std::to_string(m_webPort);
            return false;
        }
        m_web->ServeAnyPage(true);
        fake::PutCommunityPages(*m_web);
        fake::PutGamePages(*m_web);
        m_web->SetPages([](const std::string& path, const std::string& query) {
            if (auto game = fake::GamePage(path, query, fake::SignOwner))
                return game;
            return fake::CommunityPage(path, query);
        });
        // Every manifest the updater asks for names no newer version.
        const std::string manifest = fake::ManifestXml({}, nullptr);
        m_update = std::make_unique<fake::HttpServer>(
            [manifest](const fake::HttpRequest& r) {
                std::string path = r.target.substr(0, r.target.find('?'));
                return EndsWith(path, "/update.xml") ? fake::HttpResponse::Text(manifest, "text/xml")
                                                     : fake::HttpResponse::Status(404, "Not Found");
            },
            host, m_updatePort);
        if (!m_update->listening()) {
            error = "cannot listen on " + host + ":" + std::to_string(m_updatePort);
            return false;
        }
        // Port 802 needs privileges: without them the reports go unheard, and nothing else depends on them.
        m_reports = std::make_unique<fake::WebSite>(host, m_reportPort);
        return true;
    }

    void Describe(std::ostream& out) const override
    {
        out << "web: pages and program URLs " << m_web->baseUrl() << "; update server " << m_update->baseUrl()
            << "\n";
        if (m_reports->listening())
            out << "web: failed-login reports " << m_reports->baseUrl() << "\n";
        else
            out << "web: failed-login reports not taken (cannot listen on port " << m_reportPort << ")\n";
    }

    void Stop() override
    {
        m_reports.reset();
        m_update.reset();
        m_web.reset();
    }

private:
    uint16_t m_webPort = 8080;
    uint16_t m_updatePort = 8085;
    uint16_t m_reportPort = 802;
    std::unique_ptr<fake::WebSite> m_web;
    std::unique_ptr<fake::HttpServer> m_update;
    std::unique_ptr<fake::WebSite> m_reports;
};

} // namespace

std::unique_ptr<FakeSide> MakeWebSide() { return std::make_unique<WebSide>(); }
