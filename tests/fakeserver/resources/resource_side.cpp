/*
 * Serves the sample community's gift, package, event and activity files over HTTP as one side of
 * the fake server program. The options fix the port before Start builds the web site and publishes
 * into it; Describe then reports from that site, and Stop destroys it.
 */
#include "resource_side.h"

#include "gift_resources.h"
#include "sample_rooms.h"

namespace {

class ResourceSide : public FakeSide {
public:
    const char* Name() const override { return "resources"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Resource side (HTTP):\n"
               "  --resource-port N      gift, package, event and activity files (default 80; skipped when it\n"
               "                         cannot listen)\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        // False leaves the name unclaimed; a matching name returns true whatever its value, and
        // TakePortOption gets error for its complaints.
        if (name != "--resource-port")
            return false;
        TakePortOption(name, value, m_port, error);
        return true;
    }

    // The result is true even when the port cannot be had, so listening() has to be asked
    // separately.
    bool Start(const std::string& host, std::string& /*error*/) override
    {
        // Port 80 needs privileges; without them the downloads fail and the client goes on without pictures.
        m_site = std::make_unique<fake::WebSite>(host, m_port);
        if (m_site->listening())
            // The sample hall's events name Event/1.gif and Event/2.gif, its activity Activity/3.swf.
            fake::PublishResources(*m_site, fake::SamplePropCatalogue(), {{}, {"1.gif", "2.gif"}, {"/Activity/3.swf"}});
        return true;
    }

    void Describe(std::ostream& out) const override
    {
        // Reads m_site, which exists only between Start and Stop.
        if (m_site->listening())
            out << "resources: gift/Qz, gift/Rv, Res/images/act and activity files " << m_site->baseUrl() << "\n";
        else
            out << "resources: not served (cannot listen on port " << m_port << ")\n";
    }

    void Stop() override { m_site.reset(); }

private:
    uint16_t m_port = 80;
    std::unique_ptr<fake::WebSite> m_site;
};

} // namespace

std::unique_ptr<FakeSide> MakeResourceSide() { return std::make_unique<ResourceSide>(); }
