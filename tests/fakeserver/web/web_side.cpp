/*
 * Runs the HTTP side as three separate sites: the community web host, the update server and the
 * receiver of failed-login reports. Options only fill in ports and the update offer; Start reads
 * them, so they have to be taken first. Requests to the web host fall through from stored pages to
 * the game pages and then the community pages. Describe needs a Start that succeeded, while Stop
 * can follow one that failed.
 */
#include "web_side.h"

#include "community_pages.h"
#include "game_pages.h"
#include "hall_pages.h"
#include "manifest_writer.h"
#include "update_site.h"
#include "sample_accounts.h"
#include "sample_community.h"
#include "web_site.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The length is compared first, because the unsigned subtraction would wrap for a string shorter
// than the tail.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A file that cannot be opened gives an empty string, the same as an empty file;
// PublishClientUpdate relies on this to detect a missing one.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Adds a zero high byte to each character, which is UTF-16LE for ASCII only: "1." becomes 31 00 2E
// 00.
std::string Utf16(const std::string& ascii)
{
    std::string wide;
    for (char c : ascii)
        wide += {c, '\0'};
    return wide;
}

// Sets the value of the line "key=..." of a UTF-16LE settings file.
bool ReplaceUtf16IniValue(std::string& file, const std::string& key, const std::string& value)
{
    // The leading line break ties the key to the start of a line, so "Version" does not match
    // inside "ClientVersion=". A key on the very first line, with no break before it, is not
    // found.
    const std::string line = Utf16("\n" + key + "=");
    size_t at = file.find(line);
    // Characters start at even offsets; a match at an odd one would straddle two of them.
    if (at == std::string::npos || at % 2)
        return false;
    at += line.size();
    size_t end = at;
    // Steps by whole characters and stops at a line end, at a character with a nonzero high byte,
    // or at the end of the file. The line break itself is kept.
    while (end + 1 < file.size() && file[end + 1] == '\0' && file[end] != '\r' && file[end] != '\n')
        end += 2;
    // The new value may be longer or shorter than the old one, as the rest of the file moves
    // along.
    file.replace(at, end - at, Utf16(value));
    return true;
}

class WebSide : public FakeSide {
public:
    const char* Name() const override { return "web"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Web side (HTTP):\n"
               "  --web-port N           the community web host: pages, program URLs (default 8080)\n"
               "  --update-port N        the update server: manifests with nothing to update, but for\n"
               "                         the client update offered (default 8085)\n"
               "  --client-update VERSION:FOLDER\n"
               "                         offer the client in FOLDER (as build/bin) as version VERSION\n"
               "                         (as 1.1.0.1): its Server.ini naming that version and its\n"
               "                         program Lanmoor with other bytes, signed by the fixture key\n"
               "  --update-signature good|bad\n"
               "                         bad: the offered files are signed by a key nobody trusts\n"
               "  --report-port N        takes failed-login reports (default 802; skipped when it cannot listen)\n";
    }

    // The result says only whether the name belongs to this side. A bad value still returns true
    // and is reported through error.
    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name == kClientUpdateOption) {
            TakeClientUpdateOption(value, m_offer, error);
            return true;
        }
        if (name == "--update-signature") {
            if (value != "good" && value != "bad")
                error = "--update-signature takes good or bad";
            m_badSignature = value == "bad";
            return true;
        }
        // Picks the field that the shared port parsing below writes to; null means that the option
        // is not known here.
        uint16_t* port = name == "--web-port"      ? &m_webPort
                         : name == "--update-port" ? &m_updatePort
                         : name == "--report-port" ? &m_reportPort
                                                   : nullptr;
        if (!port)
            return false;
        TakePortOption(name, value, *port, error);
        // Runs after any of the three port options; for the update and report ports it just passes
        // the current web port again.
        fake::SetSampleWebPort(m_webPort);
        return true;
    }

    // Fails when the web host or the update server cannot listen. Sites made before the failure
    // stay in their members until Stop or destruction.
    bool Start(const std::string& host, std::string& error) override
    {
        m_web = std::make_unique<fake::WebSite>(host, m_webPort);
        if (!m_web->listening()) {
            error = "cannot listen on " + host + ":" + std::to_string(m_webPort);
            return false;
        }
        // Paths that nothing else answers get a small page instead of 404.
        m_web->ServeAnyPage(true);
        fake::PutCommunityPages(*m_web);
        fake::PutGamePages(*m_web);
        // The game pages come first; their null result hands the request on to the community
        // pages.
        m_web->SetPages([](const std::string& path, const std::string& query) {
            if (auto game = fake::GamePage(path, query, fake::SignOwner))
                return game;
            return fake::CommunityPage(path, query);
        });
        m_update = std::make_unique<fake::UpdateSite>(host, m_updatePort);
        if (!m_update->listening()) {
            error = "cannot listen on " + host + ":" + std::to_string(m_updatePort);
            return false;
        }
        // Every other manifest the updater asks for names no newer version.
        const std::string manifest = fake::ManifestXml({}, nullptr);
        // The manifest is captured by value, because the handler is used after Start has returned.
        m_update->ServeOtherwise([manifest](const std::string& path) {
            return EndsWith(path, "/update.xml") ? fake::HttpResponse::Text(manifest, "text/xml")
                                                 : fake::HttpResponse::Status(404, "Not Found");
        });
        // Version 0 means no offer. The update site must exist by now, since publishing writes to
        // it.
        if (m_offer.version && !PublishClientUpdate(error))
            return false;
        // Port 802 needs privileges: without them the reports go unheard, and nothing else depends on them.
        m_reports = std::make_unique<fake::WebSite>(host, m_reportPort);
        // The report site is deliberately not checked for listening; Describe tells the user which
        // case it is.
        return true;
    }

    // Uses all three sites without a null check, so it may be called only between a successful
    // Start and Stop.
    void Describe(std::ostream& out) const override
    {
        out << "web: pages and program URLs " << m_web->baseUrl() << "; update server " << m_update->baseUrl()
            << "\n";
        if (m_offer.version)
            out << "web: client update " << m_offer.versionText << " (Server.ini, Lanmoor), "
                << (m_badSignature ? "signed by a stranger" : "signed by the publisher") << "\n";
        if (m_reports->listening())
            out << "web: failed-login reports " << m_reports->baseUrl() << "\n";
        else
            out << "web: failed-login reports not taken (cannot listen on port " << m_reportPort << ")\n";
    }

    // Takes the sites down in the reverse order of their creation. Resetting an empty pointer does
    // nothing, so a second call is harmless.
    void Stop() override
    {
        m_reports.reset();
        m_update.reset();
        m_web.reset();
    }

private:
    // The new client is this one with its Server.ini naming the new version
    // and its program with the version's mark appended: other bytes, so the
    // updater fetches and checks it, and it runs as before.
    bool PublishClientUpdate(std::string& error)
    {
        // Both files are changed in memory only; the offered folder stays as it is.
        std::string settings = ReadAll(m_offer.folder + "/Server.ini");
        std::string program = ReadAll(m_offer.folder + "/Lanmoor");
        if (settings.empty() || program.empty()) {
            error = "--client-update: no Server.ini and Lanmoor in " + m_offer.folder;
            return false;
        }
        // The settings carry the version as a decimal number, while the paths and the mark use its
        // dotted text.
        if (!ReplaceUtf16IniValue(settings, "Version", std::to_string(m_offer.version))) {
            error = "--client-update: " + m_offer.folder + "/Server.ini names no Version";
            return false;
        }
        program += "\nostrel client " + m_offer.versionText + "\n";
        const fake::Signature by = m_badSignature ? fake::Signature::Stranger : fake::Signature::Publisher;
        fake::ManifestVersion version{m_offer.version, "/" + m_offer.versionText, m_offer.versionText, {}};
        version.files.push_back({"/Server.ini", settings, 1, by});
        version.files.push_back({"/Lanmoor", program, 2, by});
        m_update->Publish(version.root + "/update.xml", {version});
        return true;
    }

    uint16_t m_webPort = 8080;
    uint16_t m_updatePort = 8085;
    uint16_t m_reportPort = 802;
    // The sites are null until Start makes them.
    std::unique_ptr<fake::WebSite> m_web;
    std::unique_ptr<fake::UpdateSite> m_update;
    ClientUpdateOffer m_offer;
    bool m_badSignature = false;
    std::unique_ptr<fake::WebSite> m_reports;
};

} // namespace

std::unique_ptr<FakeSide> MakeWebSide() { return std::make_unique<WebSide>(); }
