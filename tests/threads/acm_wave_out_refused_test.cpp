// A block the wave-out device refuses never comes back as a buffer-done, so TACMWaveOut must
// free it and stop counting it: otherwise the streaming thread would wait for it for ever.
#include <gtest/gtest.h>

#include <string>

#include "audio/wave_out.h"
#include "tests/support/virtual_wave_device.h"

using namespace waveout;

namespace {

TEST(ACMWaveOutRefusedTest, ABlockTheDeviceRefusesIsFreedAndNotCounted) {
  TVirtualWaveDevice device;
  OpenWaveOutput();
  ASSERT_NE(WaveOutHandle, nullptr);
  // The device goes away under the component, as a lost sound card would: from now on it
  // refuses every header.
  ASSERT_EQ(waveOutClose(WaveOutHandle), MMSYSERR_NOERROR);

  const std::string block(37632, '\x11');
  ACMWaveOut1.Write(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(PendingBuffers, 0);
  ACMWaveOut1.Write(block.data(), static_cast<uint32_t>(block.size()));
  EXPECT_EQ(PendingBuffers, 0);

  ACMWaveOut1.Close();
  EXPECT_EQ(WaveOutHandle, nullptr);
  EXPECT_EQ(device.Captured(), "");
}

}  // namespace
