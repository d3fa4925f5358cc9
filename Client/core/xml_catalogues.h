// The XML catalogues the client writes from what the servers send: the gift
// catalogue of a partner site, the package list and the event list. Each is
// rebuilt whole from its list, in list order.
#pragma once

#include "carrow_records.h"
#include "hall_list_records.h"
#include "prop_records.h"

#include <list>
#include <string>
#include <vector>

std::string StageCatalogueXml(const std::vector<PropCategory>& categories, const std::list<PropInfo>& props);
std::string PackageListXml(const std::vector<PackageRecord>& packages);
std::string EventListXml(const std::vector<EventRecord>& events);
