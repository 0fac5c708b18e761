/*
 * Gathers the host adapters of all transports by calling each table row's finder in turn and
 * moving the results into one list, so the order of the rows is the order of the adapters.
 */
#include "platform/transports/transport_table.h"

#include <iterator>

#include "platform/emulated/emulated_drive.h"
#include "platform/log.h"
#include "platform/sg/sg_linux.h"

namespace transports {
namespace {

// One way of reaching drives: its name for the log and what finds its adapters.
struct Transport {
  const char* name;
  aspi::HostAdapterList (*find)();
};

aspi::HostAdapterList FindSgAdapters() {
  return aspi::FindSgHostAdapters();
}

constexpr Transport kTransports[] = {
    {"SG_IO", FindSgAdapters},
    {"emulated", emulated::MakeEmulatedAdaptersFromEnvironment},
};

}  // namespace

aspi::HostAdapterList DiscoverHostAdapters() {
  aspi::HostAdapterList adapters;
  for (const Transport& transport : kTransports) {
    aspi::HostAdapterList found = transport.find();
    // Logged before the adapters are moved out; a transport that finds none still gets its line.
    platform::Log(platform::LogLevel::debug, "velora: %s: %zu host adapter(s)", transport.name,
                  found.size());
    std::move(found.begin(), found.end(), std::back_inserter(adapters));
  }
  return adapters;
}

}  // namespace transports
