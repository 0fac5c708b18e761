// The transports the ASPI layer's host adapters come from, as libcdio's driver table lists its
// drivers: the layer below knows none of them, and a new transport is one row of the table.
#pragma once

#include "platform/aspi/host_adapter.h"

namespace transports {

// The host adapters of every transport, numbered in the table's order: the machine's drives
// (SG_IO) first, then the emulated drives of the disc images in VELORA_DISC_IMAGES, if any.
aspi::HostAdapterList DiscoverHostAdapters();

}  // namespace transports
