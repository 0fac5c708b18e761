/*
 * Joins the SG_IO and emulated adapters into one list; ids follow position, so the emulated ones
 * come last.
 */
#include "platform/aspi/host_adapter.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/sg/sg_linux.h"

namespace aspi {

HostAdapterList DiscoverHostAdapters() {
  HostAdapterList adapters = FindSgHostAdapters();
  for (auto& emulated : MakeEmulatedAdaptersFromEnvironment())
    adapters.push_back(std::move(emulated));
  return adapters;
}

}  // namespace aspi
