// The visualization feed: the wave output hands it each block as the device starts playing
// it, on the user-interface thread. A running visualization installs the receiver; with none
// installed the blocks go nowhere.
#pragma once

#include <cstdint>
#include <functional>

using TVisFeed = std::function<void(const uint8_t* Data, uint32_t Length)>;

// User-interface thread. An empty feed removes the receiver.
void SetVisFeed(TVisFeed Feed);
// User-interface thread; Data is valid only during the call.
void FeedVisData(const uint8_t* Data, uint32_t Length);
