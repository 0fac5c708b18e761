#include "platform/aspi/host_adapter.h"

namespace aspi {

HostAdapterList DiscoverHostAdapters() { return {}; }

}  // namespace aspi
