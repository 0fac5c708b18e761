// The effect table drives the chain: its rows are the panel's effects in the chain's order,
// each row maps the panel's positions to its effect's parameters, and the chain runs the rows
// that are switched on, in the table's order, each at its positions within its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/effect_settings.h"
#include "audio/effect_table.h"
#include "audio/equalizer.h"
#include "audio/key_shift.h"
#include "audio/vocal_echo.h"

namespace {

using TBlock = std::array<int16_t, kBlockBufferBytes / 2>;

// A block of a made-up signal whose channels differ, so that every effect changes it.
TBlock SignalBlock() {
  // The buffer starts zeroed and the loop fills just the audio block, so whole buffers can be
  // compared, including what lies behind the block.
  TBlock block{};
  for (int32_t f = 0; f < kAudioBlockBytes / kBytesPerSampleFrame; ++f) {
    // The left channel stays within -10000 to 9999 and the right within -8000 to 7999. Frame 1,
    // for example, is 7919 - 10000 = -2081 on the left and 8729 - 8000 = 729 on the right.
    block[2 * f] = static_cast<int16_t>((f * 7919) % 20000 - 10000);
    block[2 * f + 1] = static_cast<int16_t>((f * 104729) % 16000 - 8000);
  }
  return block;
}

// The settings and the effects' state are global and outlive a test, so both are reset afterwards.
// SetUp resets the settings alone; a test that processes audio clears the state itself before a
// run.
class EffectTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEffectSettings(); }
  void TearDown() override {
    ResetEffectSettings();
    ClearEffectState();
  }
};

TEST_F(EffectTableTest, RowsAreThePanelsEffectsInChainOrder) {
  struct Row {
    std::string name, option, checkBox;
    const std::atomic<bool>* on;
    // Addresses, not values: a row has to point at the very atomics in EffectSettings, because a
    // row bound to the wrong setting could hold an equal value by chance.
    std::vector<const std::atomic<int32_t>*> positions;
    std::vector<std::string> trackBars;
    int32_t lowest, highest;
  };
  std::vector<const std::atomic<int32_t>*> bands;
  for (const auto& band : EffectSettings.BandPositions)
    bands.push_back(&band);
  const Row expected[] = {
      {"vocal cancel", "--vocal", "CheckBox1", &EffectSettings.VocalCancelOn, {}, {}, 0, 0},
      {"equalizer",
       "--eq",
       "CheckBox6",
       &EffectSettings.EqualizerOn,
       bands,
       {"TrackBar4", "TrackBar5", "TrackBar6", "TrackBar7", "TrackBar8", "TrackBar9", "TrackBar10",
        "TrackBar11", "TrackBar12", "TrackBar13"},
       0,
       10},
      {"key shift",
       "--key",
       "CheckBox2",
       &EffectSettings.KeyShiftOn,
       {&EffectSettings.KeyPosition},
       {"TrackBar2"},
       -5,
       5},
      {"echo",
       "--echo",
       "CheckBox3",
       &EffectSettings.EchoOn,
       {&EffectSettings.EchoPosition},
       {"TrackBar3"},
       0,
       10},
  };
  // Stops the test on a different size, as the loop below indexes EffectTable by the expected
  // rows.
  ASSERT_EQ(EffectTable.size(), std::size(expected));
  for (std::size_t r = 0; r < std::size(expected); ++r) {
    const TEffect& effect = *EffectTable[r];
    SCOPED_TRACE(expected[r].name);
    EXPECT_EQ(effect.Name, expected[r].name);
    EXPECT_EQ(effect.Option.Name, expected[r].option);
    EXPECT_EQ(EffectWithOption(expected[r].option), &effect);
    EXPECT_EQ(effect.On, expected[r].on);
    EXPECT_EQ(effect.CheckBox, expected[r].checkBox);
    std::vector<const std::atomic<int32_t>*> positions;
    for (const auto& position : effect.Positions)
      positions.push_back(&position);
    EXPECT_EQ(positions, expected[r].positions);
    EXPECT_EQ(std::vector<std::string>(effect.TrackBars.begin(), effect.TrackBars.end()),
              expected[r].trackBars);
    // A row without positions has nothing to limit, so its range is left unchecked; the zeros
    // given for vocal cancel are fillers.
    if (!positions.empty()) {
      EXPECT_EQ(effect.Lowest, expected[r].lowest);
      EXPECT_EQ(effect.Highest, expected[r].highest);
    }
  }
  EXPECT_EQ(EffectWithOption("--record"), nullptr);
}

// One effect switched on at the given panel positions must do to a block, from a range's start,
// what its routine does with the parameters those positions stand for.
struct MappingCase {
  const char* name;
  std::atomic<bool>* on;
  // Runs in parallel with settings: positions[p] is stored into *settings[p]. Both are empty for
  // an effect that has just a switch.
  std::vector<int32_t> positions;  // into the effect's settings
  std::vector<std::atomic<int32_t>*> settings;
  // A plain function pointer, so the lambdas in the table capture nothing and spell out their
  // parameters as constants.
  void (*direct)(int16_t* Block, int32_t& Length);
};

std::vector<std::atomic<int32_t>*> Bands() {
  std::vector<std::atomic<int32_t>*> bands;
  for (auto& band : EffectSettings.BandPositions)
    bands.push_back(&band);
  return bands;
}

const MappingCase kMappingCases[] = {
    {"VocalCancel",
     &EffectSettings.VocalCancelOn,
     {},
     {},
     [](int16_t* b, int32_t& l) { VocalCancel(b, l); }},
    {"EqualizerBands",
     &EffectSettings.EqualizerOn,
     {0, 2, 4, 5, 6, 8, 10, 3, 1, 7},
     Bands(),
     [](int16_t* b, int32_t& l) {
       // These positions lie within 0 to 10, so they must reach BandGains unchanged and in band
       // order. They differ from band to band, which would expose swapped bands.
       Equalize(b, l, BandGains({0, 2, 4, 5, 6, 8, 10, 3, 1, 7}));
     }},
    {"EqualizerOutsideTheScale",
     &EffectSettings.EqualizerOn,
     {-3, 11, 5, 5, 5, 5, 5, 5, 5, 40},
     Bands(),
     [](int16_t* b, int32_t& l) {
       // Positions outside 0 to 10 take the nearest end: -3 becomes 0, 11 and 40 become 10, and
       // the fives stay.
       Equalize(b, l, BandGains({0, 10, 5, 5, 5, 5, 5, 5, 5, 10}));
     }},
    {"KeyUp",
     &EffectSettings.KeyShiftOn,
     {3},
     {&EffectSettings.KeyPosition},
     [](int16_t* b, int32_t& l) { KeyShift(b, l, 3); }},
    {"KeyBelowTheLowest",
     &EffectSettings.KeyShiftOn,
     {-9},
     {&EffectSettings.KeyPosition},
     [](int16_t* b, int32_t& l) { KeyShift(b, l, -5); }},
    {"EchoStepFour",
     &EffectSettings.EchoOn,
     {4},
     {&EffectSettings.EchoPosition},
     [](int16_t* b, int32_t& l) { Echo(b, l, 4 * 2206); }},
    {"EchoAboveTheHighest",
     &EffectSettings.EchoOn,
     {15},
     {&EffectSettings.EchoPosition},
     [](int16_t* b, int32_t& l) { Echo(b, l, 10 * 2206); }},
};

class EffectMapping : public EffectTableTest, public ::testing::WithParamInterface<MappingCase> {};

// Runs the same signal twice, once through the switched-on row and once through the effect's
// routine called directly, and compares lengths and whole buffers.
TEST_P(EffectMapping, TheChainCallsTheEffectWithItsParameters) {
  const MappingCase& c = GetParam();
  *c.on = true;
  for (std::size_t p = 0; p < c.positions.size(); ++p)
    *c.settings[p] = c.positions[p];

  TBlock viaTable = SignalBlock();
  int32_t tableLength = kAudioBlockBytes;
  // The state is cleared and the range loaded before both runs in the same order. Otherwise the
  // second run could start with what the first left in an effect and differ for that reason alone.
  ClearEffectState();
  LoadRangeIntoEffects();
  ApplyEffectChain(viaTable.data(), tableLength);

  TBlock direct = SignalBlock();
  int32_t directLength = kAudioBlockBytes;
  ClearEffectState();
  LoadRangeIntoEffects();
  c.direct(direct.data(), directLength);

  EXPECT_EQ(tableLength, directLength);
  EXPECT_TRUE(viaTable == direct);
  // Without this a case would also pass if neither path changed the signal.
  EXPECT_FALSE(viaTable == SignalBlock()) << "the case does not show the effect";
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, EffectMapping, ::testing::ValuesIn(kMappingCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Two made-up effects in a table of their own, as a new row would add one: each sample plus the
// position (0..3), and the block's first half doubled with its length halved. What each did
// and what the range load and the reset reached is logged.
std::vector<std::string> Log;
// The rows below store the addresses of these variables, which therefore need static storage for
// the constant initialization that constinit demands.
std::atomic<bool> AddOn{false}, HalveOn{false};
std::atomic<int32_t> AddPosition{0};

constexpr const char* kAddTrackBar[] = {"TrackBarAdd"};

constinit const TEffect kAdd{
    .Name = "add",
    .On = &AddOn,
    .CheckBox = "CheckBoxAdd",
    .Positions = {&AddPosition, 1},
    .TrackBars = kAddTrackBar,
    .Lowest = 0,
    .Highest = 3,
    .Option = {"--add", "N", "add N"},
    .AtRangeLoad = [] { Log.push_back("add: range"); },
    .ClearState = [] { Log.push_back("add: clear"); },
    .Process =
        [](int16_t* Block, int32_t& Length, const TEffectPositions& Positions) {
          // Logs the position as the chain hands it over, after limiting, and the length as
          // earlier rows left it.
          Log.push_back("add " + std::to_string(Positions[0]) + " to " + std::to_string(Length));
          // Length counts bytes and a sample takes two, so 8 bytes are 4 samples.
          for (int32_t s = 0; s < Length / 2; ++s)
            Block[s] = static_cast<int16_t>(Block[s] + Positions[0]);
        }};

// Has no positions and leaves out AtRangeLoad and ClearState, so it also shows that the chain and
// the two state calls cope with a row lacking them.
constinit const TEffect kHalve{
    .Name = "halve",
    .On = &HalveOn,
    .CheckBox = "CheckBoxHalve",
    .Option = {"--halve", nullptr, "halve"},
    .Process = [](int16_t* Block, int32_t& Length, const TEffectPositions&) {
      Log.push_back("halve " + std::to_string(Length));
      // The length is halved before the loop, so 8 bytes become 4 and the first two samples are
      // doubled.
      Length /= 2;
      for (int32_t s = 0; s < Length / 2; ++s)
        Block[s] = static_cast<int16_t>(2 * Block[s]);
    }};

class MadeUpTable : public ::testing::Test {
 protected:
  // The rows' switches, the position and the log are globals shared by these tests, so each test
  // starts from empty and off.
  void SetUp() override {
    Log.clear();
    AddOn = HalveOn = false;
    AddPosition = 0;
  }

  // Runs Table's chain over four samples 1, 2, 3, 4.
  static std::vector<int16_t> Run(TEffectTable Table) {
    std::vector<int16_t> block = {1, 2, 3, 4};
    int32_t length = 8;
    ApplyEffectChain(block.data(), length, Table);
    // The chain may shorten the block, and the samples behind the new length are cut off before
    // the comparison.
    block.resize(static_cast<std::size_t>(length / 2));
    return block;
  }
};

TEST_F(MadeUpTable, RowsRunInTheTablesOrderAtTheirPositions) {
  AddOn = HalveOn = true;
  AddPosition = 2;
  const TEffect* addFirst[] = {&kAdd, &kHalve};
  // Adding 2 makes 3, 4, 5, 6; halving then keeps 3 and 4 and doubles them to 6 and 8.
  EXPECT_EQ(Run(addFirst), (std::vector<int16_t>{6, 8}));
  EXPECT_EQ(Log, (std::vector<std::string>{"add 2 to 8", "halve 8"}));

  Log.clear();
  const TEffect* halveFirst[] = {&kHalve, &kAdd};
  // Halving first leaves 2 and 4 in 4 bytes, and adding 2 gives 4 and 6. The different result is
  // what proves the order.
  EXPECT_EQ(Run(halveFirst), (std::vector<int16_t>{4, 6}));
  EXPECT_EQ(Log, (std::vector<std::string>{"halve 8", "add 2 to 4"}));
}

TEST_F(MadeUpTable, SwitchedOffRowsAreLeftOut) {
  AddPosition = 1;
  const TEffect* table[] = {&kAdd, &kHalve};
  EXPECT_EQ(Run(table), (std::vector<int16_t>{1, 2, 3, 4}));
  HalveOn = true;
  EXPECT_EQ(Run(table), (std::vector<int16_t>{2, 4}));
  // The log spans both runs, so its single entry also shows that the first run called neither
  // effect.
  EXPECT_EQ(Log, (std::vector<std::string>{"halve 8"}));
}

// Position 9 is limited to 3 and -4 to 0. Adding 0 leaves the samples as they were, so the log is
// what shows that the row still ran.
TEST_F(MadeUpTable, PositionsOutsideTheRangeTakeItsNearestEnd) {
  AddOn = true;
  const TEffect* table[] = {&kAdd};
  AddPosition = 9;
  EXPECT_EQ(Run(table), (std::vector<int16_t>{4, 5, 6, 7}));
  AddPosition = -4;
  EXPECT_EQ(Run(table), (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(Log, (std::vector<std::string>{"add 3 to 8", "add 0 to 8"}));
}

// SetUp left both switches off, so the hooks must be called for switched-off rows too. kHalve
// stands first to show that a row without hooks doesn't stop the walk.
TEST_F(MadeUpTable, RangeLoadAndResetReachEveryRowThatKeepsState) {
  const TEffect* table[] = {&kHalve, &kAdd};
  LoadRangeIntoEffects(table);
  ClearEffectState(table);
  EXPECT_EQ(Log, (std::vector<std::string>{"add: range", "add: clear"}));
}

}  // namespace
